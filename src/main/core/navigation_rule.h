#pragma once
// Where the web view may go: the main frame stays on the bundle origin, web
// and mail addresses go to the system browser, everything else is refused.

#include <string>
#include <string_view>

namespace kovaplan {

enum class NavigationKind {
  kMainFrame,  // the top-level page would be replaced
  kSubFrame,   // an embedded frame navigates inside the page
  kNewWindow,  // a link or script asks for a new browsing context
};

enum class NavigationVerdict { kFollow, kOpenInSystemBrowser, kRefuse };

NavigationVerdict decide_navigation(std::string_view url, NavigationKind kind, std::string_view bundle_origin);

// http, https and mailto addresses, whatever the letter case of the scheme.
bool is_web_or_mail_address(std::string_view url);

// Downloads only the top bundle page may start: its own files and the blobs
// it builds (the reports). Anything a frame of another origin offers is none.
bool is_interface_download(std::string_view url, std::string_view bundle_origin);

// The one diagnostic line for a refused download.
std::string refused_download_line(std::string_view url);

// The one diagnostic line for a refused navigation; long or odd addresses
// are shortened and escaped so the line stays one printable line.
std::string refused_navigation_line(std::string_view url);

}  // namespace kovaplan
