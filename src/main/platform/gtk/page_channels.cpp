#include "platform/gtk/page_channels.h"

#include <cstring>
#include <optional>
#include <stdexcept>

#include "bridge/page_bridge.h"
#include "platform/gtk/callback_guard.h"
#include "platform/gtk/gobject_ptr.h"

namespace kovaplan {
namespace {

void add_script(WebKitUserContentManager* content, const std::string& source, WebKitUserContentInjectedFrames frames,
                const char* world, const char* const* allow_list) {
  WebKitUserScript* script =
      world ? webkit_user_script_new_for_world(source.c_str(), frames, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                               world, allow_list, nullptr)
            : webkit_user_script_new(source.c_str(), frames, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list,
                                     nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

// The relay has already cut the text to just over the size limit, so this
// copy stays small; it keeps every byte, a NUL included.
void deliver(WebKitJavascriptResult* result, const PageTextHandler& handler, MessageSource source) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) {
    handler("", source);  // not a text message: unreadable
    return;
  }
  GBytes* bytes = jsc_value_to_string_as_bytes(value);
  gsize size = 0;
  const auto* data = bytes ? static_cast<const char*>(g_bytes_get_data(bytes, &size)) : nullptr;
  const std::string text(data ? data : "", data ? size : 0);
  if (bytes) g_bytes_unref(bytes);
  handler(text, source);
}

void on_bridge(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer handlers) {
  guarded("bridge message", [&] {
    deliver(result, static_cast<const PageHandlers*>(handlers)->text, MessageSource::kTopPageBridge);
  });
}

// A string property of at most `limit` bytes, or nothing.
std::optional<std::string> short_text(JSCValue* object, const char* name, std::size_t limit) {
  GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
  if (!value || !jsc_value_is_string(value.get())) return std::nullopt;
  g_autofree char* text = jsc_value_to_string(value.get());
  if (!text || std::strlen(text) > limit) return std::nullopt;
  return std::string(text);
}

void on_download_name(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer handlers) {
  guarded("download name", [&] {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_object(value)) return;
    const auto href = short_text(value, "href", 8192);
    const auto name = short_text(value, "name", 1024);
    if (href && name) static_cast<const PageHandlers*>(handlers)->download_name(*href, *name);
  });
}

}  // namespace

WebKitUserContentManager* create_page_channels(const AppContext& context, const std::string& run_key,
                                               const PageHandlers* handlers) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // No channel lives in any page's own script world: the pointer comes from
  // GTK's events, and only the top bundle page's bridge reaches the host.
  const std::string allow = std::string(context.bundle_origin) + "/*";
  const char* allow_list[] = {allow.c_str(), nullptr};
  const std::string world(kBridgeWorld);
  // The relay's listener must exist before any page script can add one.
  add_script(content, bridge_relay_script(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, world.c_str(), allow_list);
  add_script(content, page_bridge_script(run_key, context), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, nullptr, allow_list);
  add_script(content, download_name_script(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, world.c_str(), allow_list);

  auto* data = const_cast<PageHandlers*>(handlers);
  const std::string bridge(kBridgeChannel);
  g_signal_connect(content, ("script-message-received::" + bridge).c_str(), G_CALLBACK(&on_bridge), data);
  const std::string names(kDownloadNameChannel);
  g_signal_connect(content, ("script-message-received::" + names).c_str(), G_CALLBACK(&on_download_name), data);
  if (!webkit_user_content_manager_register_script_message_handler_in_world(content, bridge.c_str(), world.c_str()) ||
      !webkit_user_content_manager_register_script_message_handler_in_world(content, names.c_str(), world.c_str())) {
    g_object_unref(content);
    throw std::runtime_error("cannot register the page message channels");
  }
  return content;
}

}  // namespace kovaplan
