#pragma once
// Keeps the web view's main frame on the bundle origin: navigations elsewhere
// (dropped links, top-level links and scripts in sub-frames, form posts) are
// stopped, web and mail addresses go to the system browser instead.

#include <webkit2/webkit2.h>

#include <string>

namespace kovaplan {

// `bundle_origin` is copied; the policy lives as long as the view.
void install_navigation_policy(WebKitWebView* view, const std::string& bundle_origin);

}  // namespace kovaplan
