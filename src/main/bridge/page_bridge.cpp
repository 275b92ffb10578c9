/*
 * Builds the three scripts injected into pages by copying a template and replacing its @NAME@
 * placeholders with values rendered as JSON text, which reads as JavaScript literals. The page
 * bridge runs in the page's own world with the run key and window labels baked in, and it hands
 * texts on by dispatching kRelayEvent on window. The relay, in the bridge's own world, forwards
 * each of those texts to the bridge channel. The download script reports named links to the page's
 * own origin on the download channel.
 */
#include "bridge/page_bridge.h"

#include <nlohmann/json.hpp>

#include "bridge/message_limits.h"
#include "bridge/protocol.h"

namespace kovaplan {
namespace {

// Placeholders: @RELAY_EVENT@, @KEY@, @WINDOWS@, @CURRENT@.
// Every built-in the script calls later is taken here, before any page script
// runs, so a page that replaces Object.create, JSON.stringify, CustomEvent or
// dispatchEvent afterwards can neither read the key nor redirect a request.
constexpr std::string_view kBridgeTemplate = R"JS((function () {
  "use strict";
  if (window.top !== window) return;
  var win = window;
  var apply = Reflect.apply;
  var create = Object.create;
  var defineProperty = Object.defineProperty;
  var freeze = Object.freeze;
  var fromEntries = Object.fromEntries;
  var keys = Object.keys;
  var stringify = JSON.stringify;
  var NativeCustomEvent = CustomEvent;
  var NativePromise = Promise;
  var NativeUint32Array = Uint32Array;
  var dispatchEvent = EventTarget.prototype.dispatchEvent;
  var addEventListener = EventTarget.prototype.addEventListener;
  var hasAttribute = Element.prototype.hasAttribute;
  var preventDefault = Event.prototype.preventDefault;
  var stopImmediatePropagation = Event.prototype.stopImmediatePropagation;
  var promiseCatch = Promise.prototype.catch;
  var cryptoObject = crypto;
  var getRandomValues = Crypto.prototype.getRandomValues;
  var mapSize = Object.getOwnPropertyDescriptor(Map.prototype, "size").get;
  var KEY = @KEY@;

  // The host's channel lives in a script world of its own that only this
  // top-level page can reach; the relay there takes this event before any
  // listener of the page sees it.
  function send(text) {
    var init = create(null);
    init.detail = typeof text === "string" ? text : null;
    apply(dispatchEvent, win, [new NativeCustomEvent(@RELAY_EVENT@, init)]);
  }

  function readOnly(name, value) {
    var descriptor = create(null);
    descriptor.value = value;
    descriptor.writable = false;
    descriptor.configurable = false;
    descriptor.enumerable = false;
    defineProperty(win, name, descriptor);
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
  win.__HOST_POST_MESSAGE__ = postMessage;

  // The key goes into a fresh prototype-less copy, never into the caller's
  // object, so no page code can read it back.
  readOnly("__HOST_IPC__", freeze(function (message) {
    var request = create(null);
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
    var id = apply(getRandomValues, cryptoObject, [new NativeUint32Array(1)])[0];
    var name = "_" + id;
    var descriptor = create(null);
    descriptor.value = function (result) {
      if (once) delete win[name];
      return callback && callback(result);
    };
    descriptor.writable = false;
    descriptor.configurable = true;
    defineProperty(win, name, descriptor);
    return id;
  }
  win.transformCallback = transformCallback;

  function invoke(cmd, args) {
    return new NativePromise(function (resolve, reject) {
      var callback = transformCallback(function (result) {
        delete win["_" + error];
        resolve(result);
      }, true);
      var error = transformCallback(function (reason) {
        delete win["_" + callback];
        reject(reason);
      }, true);
      var message = create(null);
      message.cmd = cmd;
      message.callback = callback;
      message.error = error;
      var names = keys(args || {});
      for (var i = 0; i < names.length; i++) message[names[i]] = args[names[i]];
      win.__HOST_IPC__(message);
    });
  }
  win.__HOST_INVOKE__ = invoke;

  // Prototype-less, so no toJSON or getter of the page can change the request.
  function plain(fields) {
    var object = create(null);
    var names = keys(fields);
    for (var i = 0; i < names.length; i++) object[names[i]] = fields[names[i]];
    return object;
  }
  function carriesDragRegion(target) {
    try { return apply(hasAttribute, target, ["data-drag-region"]); } catch (e) { return false; }
  }

  apply(addEventListener, win, ["mousedown", function (event) {
    if (!carriesDragRegion(event.target)) return;
    if (event.button !== 0 || (event.detail !== 1 && event.detail !== 2)) return;
    apply(preventDefault, event, []);
    apply(stopImmediatePropagation, event, []);
    var type = event.detail === 2 ? "__toggleMaximize" : "startDragging";
    apply(promiseCatch, invoke("hostApi", plain({
      __hostModule: "Window",
      message: plain({ cmd: "manage", data: plain({ cmd: plain({ type: type }) }) })
    })), [function () {}]);
  }, true]);
})();
)JS";

// Placeholders: @RELAY_EVENT@, @CHANNEL@, @LIMIT@. Runs in the bridge's own
// script world of the top-level page, where the host's bridge channel is the
// only message handler. Only the first @LIMIT@ + 1 code units of a text cross
// to the host, which copies it on its main thread: an oversized text still
// arrives oversized, and is dropped there.
constexpr std::string_view kRelayTemplate = R"JS((function () {
  "use strict";
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers[@CHANNEL@];
  if (!channel) return;
  var slice = String.prototype.slice;
  window.addEventListener(@RELAY_EVENT@, function (event) {
    event.stopImmediatePropagation();
    var text = event.detail;
    if (typeof text !== "string") text = "";
    else if (text.length > @LIMIT@) text = slice.call(text, 0, @LIMIT@ + 1);
    channel.postMessage(text);
  }, true);
})();
)JS";

// Placeholder: @CHANNEL@. Bubbling at the window, it sees the click after the
// page's own handlers, so a click the page cancelled names nothing.
constexpr std::string_view kDownloadNameTemplate = R"JS((function () {
  "use strict";
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers[@CHANNEL@];
  if (!channel) return;
  window.addEventListener("click", function (event) {
    if (event.defaultPrevented) return;
    var node = event.target;
    while (node && !(node instanceof HTMLAnchorElement)) node = node.parentNode;
    if (!node || !node.hasAttribute("download")) return;
    var name = node.getAttribute("download");
    var href = node.href;
    if (!name || name.length > 1024 || href.length > 8192) return;
    if (node.protocol !== location.protocol || node.host !== location.host) return;
    channel.postMessage({ href: href, name: name });
  }, false);
})();
)JS";

// Replaces every occurrence and resumes the search just past the inserted value, so a value that
// itself contains the placeholder is not scanned again; with the placeholder at 10 and a
// four-character value, the next search starts at 14.
void replace_all(std::string& text, std::string_view placeholder, std::string_view value) {
  for (auto pos = text.find(placeholder); pos != std::string::npos; pos = text.find(placeholder, pos + value.size())) {
    text.replace(pos, placeholder.size(), value);
  }
}

// Renders the text as a quoted JSON string, with quotes, backslashes and control characters
// escaped, so it can stand as a JavaScript string literal; like any default nlohmann dump, it
// throws when the text is not valid UTF-8.
std::string js_string(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

}  // namespace

std::string page_bridge_script(std::string_view run_key, const AppContext& context) {
  // Each configured window becomes an object that holds only its label, in the order of
  // context.windows.
  nlohmann::json windows = nlohmann::json::array();
  for (const auto& w : context.windows) windows.push_back({{"label", std::string(w.label)}});
  // The current window is always reported as the main window.
  const nlohmann::json current = {{"label", std::string(context.main_window().label)}};

  std::string script(kBridgeTemplate);
  // The bridge and the relay both take the event name from kRelayEvent, so the event the page
  // dispatches is the one the relay listens for.
  replace_all(script, "@RELAY_EVENT@", js_string(kRelayEvent));
  // The key enters the script only as a literal inside the closure, and the template copies it
  // into each request, not into any global.
  replace_all(script, "@KEY@", js_string(run_key));
  // Dumped arrays and objects go in unquoted, as JavaScript literals.
  replace_all(script, "@WINDOWS@", windows.dump());
  replace_all(script, "@CURRENT@", current.dump());
  return script;
}

// Holds no run key: a text reaching the relay is passed on as it is, and the host's reader checks
// the key.
std::string bridge_relay_script() {
  std::string script(kRelayTemplate);
  replace_all(script, "@RELAY_EVENT@", js_string(kRelayEvent));
  // The channel name is quoted because the template indexes messageHandlers with it.
  replace_all(script, "@CHANNEL@", js_string(kBridgeChannel));
  // The limit goes in as a bare number, 65536 for 64 KiB, so the relay keeps at most 65537 code
  // units; a JavaScript length counts UTF-16 code units, while the host's check counts the bytes
  // of the text it receives.
  replace_all(script, "@LIMIT@", std::to_string(kMaxMessageBytes));
  return script;
}

// Only the channel name varies; the bounds on the name and address length are fixed in the
// template.
std::string download_name_script() {
  std::string script(kDownloadNameTemplate);
  replace_all(script, "@CHANNEL@", js_string(kDownloadNameChannel));
  return script;
}

}  // namespace kovaplan
