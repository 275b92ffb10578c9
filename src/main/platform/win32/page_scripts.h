#pragma once
// What the web view's pages need besides the shared bridge script: WebView2
// has one message channel per document (window.chrome.webview) and no
// isolated script world, so the relay and the edge listeners use that.

#include <string>

namespace kovaplan {

// Passes each text the page's bridge hands over to window.chrome.webview,
// whose postMessage it takes before any page script runs. Top frame only.
std::string webview_relay_script();

// The two edge-resize notices, from the top frame.
std::string webview_edge_script();

}  // namespace kovaplan
