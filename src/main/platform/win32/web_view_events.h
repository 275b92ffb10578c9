#pragma once
// The web view's events that keep the interface in place and serve it:
// bundle requests, the navigation lock and downloads.

#include <string>

#include "core/app_context.h"
#include "platform/win32/webview2.h"

namespace kovaplan {

// Answers every request for the bundle scheme from the compiled-in table.
void serve_bundle(ICoreWebView2* view, ICoreWebView2Environment* environment, const AppContext& context);

// Main-frame, sub-frame and new-window navigations follow the shared rule;
// web and mail addresses go to the system browser.
void lock_navigation(ICoreWebView2* view, const std::string& origin);

// Downloads go to the user's Downloads folder under a safe, unused name.
void place_downloads(ICoreWebView2* view);

}  // namespace kovaplan
