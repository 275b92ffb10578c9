/*
 * Decides where the web view may navigate and whether a download belongs to the interface, by
 * reading the scheme of an address and comparing the address with the bundle origin through
 * is_same_origin. Both refusal lines pass the address through shown_url, so each diagnostic stays
 * a single printable line.
 */
#include "core/navigation_rule.h"

#include "bridge/protocol.h"

namespace kovaplan {
namespace {

constexpr std::size_t kShownUrlBytes = 200;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_scheme_char(char c, bool first) {
  const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return alpha || (!first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
}

// Lower-case scheme of an absolute address, or empty when there is none.
std::string scheme_of(std::string_view url) {
  std::string scheme;
  for (std::size_t i = 0; i < url.size(); ++i) {
    const char c = url[i];
    if (c == ':') return scheme;
    // A character outside the scheme set, such as a leading digit or the '/' in "/a:b", means the
    // address has no scheme.
    if (!is_scheme_char(c, i == 0)) return "";
    scheme += lower(c);
  }
  // Text without any colon has no scheme.
  return "";
}

// Control characters escaped, long addresses shortened: one printable line.
std::string shown_url(std::string_view url) {
  std::string shown;
  for (std::size_t i = 0; i < url.size() && i < kShownUrlBytes; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    // Bytes below 0x20 and DEL become %XX, so a newline (0x0A) is shown as %0A.
    if (c < 0x20 || c == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      shown += '%';
      shown += kHex[c >> 4];
      shown += kHex[c & 0xF];
    } else {
      shown += static_cast<char>(c);
    }
  }
  // Only the first 200 bytes are kept; a longer address ends in "..." to mark the cut.
  if (url.size() > kShownUrlBytes) shown += "...";
  return shown;
}

}  // namespace

bool is_interface_download(std::string_view url, std::string_view bundle_origin) {
  constexpr std::string_view kBlob = "blob:";
  // A blob address is judged by the origin that follows its "blob:" prefix, so the blobs the
  // bundle page builds are checked like its own files.
  if (url.starts_with(kBlob)) url.remove_prefix(kBlob.size());
  return is_same_origin(url, bundle_origin);
}

std::string refused_download_line(std::string_view url) {
  return "download refused: not offered by the interface's own page: " + shown_url(url);
}

bool is_web_or_mail_address(std::string_view url) {
  const std::string scheme = scheme_of(url);
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

NavigationVerdict decide_navigation(std::string_view url, NavigationKind kind, std::string_view bundle_origin) {
  // No frame ever shows a local file: a dropped file must not open.
  if (scheme_of(url) == "file") return NavigationVerdict::kRefuse;
  switch (kind) {
    case NavigationKind::kSubFrame:
      return NavigationVerdict::kFollow;
    case NavigationKind::kMainFrame:
      // A main-frame address off the bundle origin falls through to the new-window rule: web and
      // mail addresses go to the system browser, and everything else is refused.
      if (is_same_origin(url, bundle_origin)) return NavigationVerdict::kFollow;
      [[fallthrough]];
    case NavigationKind::kNewWindow:
      return is_web_or_mail_address(url) ? NavigationVerdict::kOpenInSystemBrowser : NavigationVerdict::kRefuse;
  }
  // Reached only for a value outside the enumerators.
  return NavigationVerdict::kRefuse;
}

std::string refused_navigation_line(std::string_view url) {
  return "navigation: refused to leave the interface for " + shown_url(url);
}

}  // namespace kovaplan
