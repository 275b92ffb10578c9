#include "bridge/page_bridge.h"

#include <nlohmann/json.hpp>

#include "bridge/protocol.h"

namespace kovaplan {
namespace {

// Placeholders: @CHANNEL@, @KEY@, @WINDOWS@, @CURRENT@.
constexpr std::string_view kBridgeTemplate = R"JS((function () {
  "use strict";
  if (window.top !== window) return;
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers[@CHANNEL@];
  if (!channel) return;
  // Captured before any page script runs, so the page cannot intercept them.
  var send = channel.postMessage.bind(channel);
  var stringify = JSON.stringify;
  var defineProperty = Object.defineProperty;
  var freeze = Object.freeze;
  var fromEntries = Object.fromEntries;
  var keys = Object.keys;
  var getRandomValues = crypto.getRandomValues.bind(crypto);
  var apply = Reflect.apply;
  var mapSize = Object.getOwnPropertyDescriptor(Map.prototype, "size").get;
  var NativePromise = Promise;
  var KEY = @KEY@;

  function readOnly(name, value) {
    defineProperty(window, name, { value: value, writable: false, configurable: false, enumerable: false });
  }
  // A brand check that no page script can redefine (unlike instanceof).
  function isMap(value) {
    if (value === null || typeof value !== "object") return false;
    try { apply(mapSize, value, []); return true; } catch (e) { return false; }
  }
  function mapsAsObjects(_key, value) {
    return isMap(value) ? fromEntries(value) : value;
  }

  var ipc = freeze({ postMessage: function (message) { send(message); } });
  readOnly("ipc", ipc);

  function postMessage(message) {
    send(typeof message === "string" ? message : stringify(message, mapsAsObjects));
  }
  window.__HOST_POST_MESSAGE__ = postMessage;

  // The key goes into a fresh prototype-less copy, never into the caller's
  // object, so no page code can read it back.
  readOnly("__HOST_IPC__", freeze(function (message) {
    var request = Object.create(null);
    var names = keys(message);
    for (var i = 0; i < names.length; i++) request[names[i]] = message[names[i]];
    request.__HOST_INVOKE_KEY__ = KEY;
    postMessage(request);
  }));

  readOnly("__HOST_METADATA__", freeze({
    __windows: freeze(@WINDOWS@.map(function (w) { return freeze(w); })),
    __currentWindow: freeze(@CURRENT@)
  }));

  function transformCallback(callback, once) {
    var id = getRandomValues(new Uint32Array(1))[0];
    var name = "_" + id;
    defineProperty(window, name, {
      value: function (result) {
        if (once) delete window[name];
        return callback && callback(result);
      },
      writable: false,
      configurable: true
    });
    return id;
  }
  window.transformCallback = transformCallback;

  function invoke(cmd, args) {
    return new NativePromise(function (resolve, reject) {
      var callback = transformCallback(function (result) {
        delete window["_" + error];
        resolve(result);
      }, true);
      var error = transformCallback(function (reason) {
        delete window["_" + callback];
        reject(reason);
      }, true);
      var message = { cmd: cmd, callback: callback, error: error };
      var names = keys(args || {});
      for (var i = 0; i < names.length; i++) message[names[i]] = args[names[i]];
      window.__HOST_IPC__(message);
    });
  }
  window.__HOST_INVOKE__ = invoke;

  window.addEventListener("mousedown", function (event) {
    var target = event.target;
    if (!target || typeof target.hasAttribute !== "function" || !target.hasAttribute("data-drag-region")) return;
    if (event.button !== 0 || (event.detail !== 1 && event.detail !== 2)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    invoke("hostApi", {
      __hostModule: "Window",
      message: { cmd: "manage", data: { cmd: { type: event.detail === 2 ? "__toggleMaximize" : "startDragging" } } }
    }).catch(function () {});
  }, true);
})();
)JS";

constexpr std::string_view kEdgeTemplate = R"JS((function () {
  "use strict";
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers[@CHANNEL@];
  if (!channel) return;
  var send = channel.postMessage.bind(channel);
  window.addEventListener("mousedown", function (event) {
    if (event.buttons === 1) send(@DOWN@);
  }, true);
  window.addEventListener("mousemove", function () {
    send(@MOVE@);
  }, true);
})();
)JS";

void replace_all(std::string& text, std::string_view placeholder, std::string_view value) {
  for (auto pos = text.find(placeholder); pos != std::string::npos; pos = text.find(placeholder, pos + value.size())) {
    text.replace(pos, placeholder.size(), value);
  }
}

std::string js_string(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

}  // namespace

std::string page_bridge_script(std::string_view run_key, const AppContext& context) {
  nlohmann::json windows = nlohmann::json::array();
  for (const auto& w : context.windows) windows.push_back({{"label", std::string(w.label)}});
  const nlohmann::json current = {{"label", std::string(context.main_window().label)}};

  std::string script(kBridgeTemplate);
  replace_all(script, "@CHANNEL@", js_string(kMessageChannel));
  replace_all(script, "@KEY@", js_string(run_key));
  replace_all(script, "@WINDOWS@", windows.dump());
  replace_all(script, "@CURRENT@", current.dump());
  return script;
}

std::string edge_listener_script() {
  std::string script(kEdgeTemplate);
  replace_all(script, "@CHANNEL@", js_string(kMessageChannel));
  replace_all(script, "@DOWN@", js_string(kLeftMouseDownMessage));
  replace_all(script, "@MOVE@", js_string(kMouseMoveMessage));
  return script;
}

}  // namespace kovaplan
