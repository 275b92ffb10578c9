/*
 * Reads page messages and window requests and writes the scripts that answer them. read_message
 * filters in stages: the two bare edge-notice texts, the source, the raw-text bounds, NUL bytes,
 * parsing, the run key, the ids and cmd, and last the page origin. Each failure maps to a fixed
 * drop line, except the origin, whose refusal is answered on the error callback.
 * read_window_command turns a request into one window operation or an error text.
 */
#include "bridge/protocol.h"

#include "bridge/message_limits.h"
#include "bridge/run_key.h"

namespace kovaplan {
namespace {

// Accepts only JSON integers from 0 to 4294967295, the range of the Uint32 ids the page draws; -1,
// 4294967296 and 1.5 all give no id.
std::optional<std::uint32_t> callback_id(const nlohmann::json& object, const char* field) {
  const auto it = object.find(field);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  if (it->is_number_unsigned()) {
    const auto v = it->get<std::uint64_t>();
    if (v > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(v);
  }
  const auto v = it->get<std::int64_t>();
  if (v < 0 || v > 0xFFFFFFFFll) return std::nullopt;
  return static_cast<std::uint32_t>(v);
}

}  // namespace

bool is_same_origin(std::string_view url, std::string_view origin) {
  if (url.substr(0, origin.size()) != origin) return false;
  if (url.size() == origin.size()) return true;
  const char next = url[origin.size()];
  return next == '/' || next == '?' || next == '#';
}

IncomingMessage read_message(std::string_view text, MessageSource source, std::string_view run_key,
                             std::string_view page_url, std::string_view bundle_origin) {
  // Edge notices are matched before the source check, so they are taken from any channel.
  if (text == kLeftMouseDownMessage) return EdgeNotice::kLeftMouseDown;
  if (text == kMouseMoveMessage) return EdgeNotice::kMouseMove;
  if (source != MessageSource::kTopPageBridge) return DroppedMessage{kNotFromBridgeLine};

  // The raw-text bounds run before parsing, so an oversized or deeply nested text never becomes a
  // tree.
  switch (check_message_limits(text)) {
    case LimitCheck::kTooLarge: return DroppedMessage{kTooLargeLine};
    case LimitCheck::kTooDeep: return DroppedMessage{kTooDeepLine};
    case LimitCheck::kWithin: break;
  }
  // A reader that stops at the first NUL would judge another message.
  if (text.find('\0') != std::string_view::npos) return DroppedMessage{kContainsNulLine};

  // With exceptions off, text that cannot be parsed yields a discarded value, which is not an
  // object.
  const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return DroppedMessage{kUnreadableLine};

  const auto key = json.find(kKeyField);
  if (key == json.end()) return DroppedMessage{kMissingKeyLine};
  if (!key->is_string() || !same_key(key->get_ref<const std::string&>(), run_key)) return DroppedMessage{kWrongKeyLine};

  const auto callback = callback_id(json, "callback");
  const auto error = callback_id(json, "error");
  const auto cmd = json.find("cmd");
  if (!callback || !error || cmd == json.end() || !cmd->is_string()) return DroppedMessage{kUnreadableLine};

  // The origin is checked only after the key, so a refusal goes only to a message that carries
  // this run's key.
  if (!is_same_origin(page_url, bundle_origin)) {
    return RefusedRequest{*error, "Remote origin " + std::string(page_url) + " is not allowed to use the host bridge"};
  }

  BridgeRequest request;
  request.cmd = cmd->get<std::string>();
  request.callback = *callback;
  request.error = *error;
  // module stays empty when it is absent or not text; message is kept whatever its JSON type, and
  // read_window_command checks it.
  if (const auto module = json.find("__hostModule"); module != json.end() && module->is_string()) {
    request.module = module->get<std::string>();
  }
  if (const auto message = json.find("message"); message != json.end()) request.message = *message;
  return request;
}

std::variant<WindowCommand, std::string> read_window_command(const BridgeRequest& request) {
  // Names are echoed as JSON strings, so any character in them comes back escaped.
  if (request.cmd != "hostApi") return "Unknown command " + nlohmann::json(request.cmd).dump();
  if (request.module != "Window") return "Unknown module " + nlohmann::json(request.module).dump();
  const auto& message = request.message;
  if (!message.is_object() || message.value("cmd", nlohmann::json()) != "manage") {
    return std::string("Unknown Window request; only \"manage\" is available");
  }
  const auto data = message.find("data");
  if (data == message.end() || !data->is_object()) return std::string("The manage request has no data object");

  WindowCommand command{};
  if (const auto label = data->find("label"); label != data->end() && !label->is_null()) {
    if (!label->is_string()) return std::string("The window label must be text");
    command.label = label->get<std::string>();
  }
  const auto op = data->find("cmd");
  if (op == data->end() || !op->is_object() || !op->contains("type") || !(*op)["type"].is_string()) {
    return std::string("The manage request names no operation");
  }
  const auto& type = (*op)["type"].get_ref<const std::string&>();
  // The page bridge's drag region sends __toggleMaximize on a double press; every other name is
  // refused.
  if (type == "minimize") command.operation = WindowOperation::kMinimize;
  else if (type == "toggleMaximize") command.operation = WindowOperation::kToggleMaximize;
  else if (type == "close") command.operation = WindowOperation::kClose;
  else if (type == "startDragging") command.operation = WindowOperation::kStartDragging;
  else if (type == "__toggleMaximize") command.operation = WindowOperation::kDragToggleMaximize;
  else return "Unknown window operation " + nlohmann::json(type).dump();
  return command;
}

std::string reply_script(std::uint32_t callback_id, const nlohmann::json& value) {
  const std::string id = std::to_string(callback_id);
  // ensure_ascii keeps U+2028/U+2029 and any other odd character escaped.
  const std::string argument = value.dump(-1, ' ', /*ensure_ascii=*/true, nlohmann::json::error_handler_t::replace);
  // The callback is looked up as window["_" + id], the name transformCallback registered; if it is
  // gone, the script only warns. The replace handler puts a replacement character in place of
  // invalid UTF-8 instead of throwing.
  return "(function(){var f=window[\"_" + id + "\"];if(typeof f===\"function\"){f(" + argument +
         ");}else{console.warn(\"[Kovaplan] Couldn't find callback id " + id +
         " in window. This happens when the page is reloaded while the host is still carrying out an "
         "asynchronous operation.\");}})();";
}

}  // namespace kovaplan
