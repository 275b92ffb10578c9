/*
 * Builds the two scripts the web view injects into every document, each from a fixed JavaScript
 * template whose placeholders are filled with quoted protocol names. The relay script listens, in
 * the capture phase, for the bridge's named event on the top window and posts the event's text
 * detail through the web view channel. The edge script posts one notice on each press with only
 * the primary button down and one on every pointer move.
 */
#include "platform/win32/page_scripts.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "bridge/page_bridge.h"
#include "bridge/protocol.h"

namespace kovaplan {
namespace {

// Placeholders: @RELAY_EVENT@.
constexpr std::string_view kRelayTemplate = R"JS((function () {
  "use strict";
  if (window.top !== window) return;
  var webview = window.chrome && window.chrome.webview;
  if (!webview) return;
  var post = webview.postMessage.bind(webview);
  window.addEventListener(@RELAY_EVENT@, function (event) {
    event.stopImmediatePropagation();
    var text = event.detail;
    post(typeof text === "string" ? text : "");
  }, true);
})();
)JS";

// Placeholders: @DOWN@, @MOVE@.
constexpr std::string_view kEdgeTemplate = R"JS((function () {
  "use strict";
  if (window.top !== window) return;
  var webview = window.chrome && window.chrome.webview;
  if (!webview) return;
  var post = webview.postMessage.bind(webview);
  window.addEventListener("mousedown", function (event) {
    if (event.buttons === 1) post(@DOWN@);
  }, true);
  window.addEventListener("mousemove", function () {
    post(@MOVE@);
  }, true);
})();
)JS";

// Each placeholder becomes the text serialised as a JSON string, which is also a valid, escaped
// JavaScript string literal; for example, the text a"b is inserted as "a\"b". The search resumes
// after the inserted value, so a value that itself contains the placeholder is never replaced
// again.
std::string fill(std::string_view script, std::string_view placeholder, std::string_view text) {
  std::string out(script);
  const std::string value = nlohmann::json(std::string(text)).dump();
  for (auto pos = out.find(placeholder); pos != std::string::npos; pos = out.find(placeholder, pos + value.size())) {
    out.replace(pos, placeholder.size(), value);
  }
  return out;
}

}  // namespace

std::string webview_relay_script() { return fill(kRelayTemplate, "@RELAY_EVENT@", kRelayEvent); }

std::string webview_edge_script() {
  // The two passes fill different placeholders, so their order does not change the result.
  return fill(fill(kEdgeTemplate, "@DOWN@", kLeftMouseDownMessage), "@MOVE@", kMouseMoveMessage);
}

}  // namespace kovaplan
