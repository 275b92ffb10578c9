#pragma once
// Keeps the web view's main frame on the bundle origin: navigations elsewhere
// (dropped links, top-level links and scripts in sub-frames, form posts) are
// stopped; web and mail addresses the user asked for by a click, a key or a
// drop go to the system browser instead, one launch each.

#include <webkit2/webkit2.h>

#include <string>

namespace kovaplan {

// `bundle_origin` is copied; the policy lives as long as the view.
void install_navigation_policy(WebKitWebView* view, const std::string& bundle_origin);

// The user asked for `uri` by an act WebKit does not count as a gesture (a
// dropped link): its refused main-frame load may reach the system browser, once.
void permit_launch(WebKitWebView* view, const std::string& uri);

}  // namespace kovaplan
