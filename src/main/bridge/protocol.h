#pragma once
// Page-to-host messages: telling edge-resize notices from bridge requests,
// checking a request's key and origin, and the reply script.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/message_source.h"

namespace kovaplan {

inline constexpr std::string_view kLeftMouseDownMessage = "__WEBVIEW_LEFT_MOUSE_DOWN__";
inline constexpr std::string_view kMouseMoveMessage = "__WEBVIEW_MOUSE_MOVE__";
inline constexpr std::string_view kKeyField = "__HOST_INVOKE_KEY__";

inline constexpr std::string_view kMissingKeyLine = "bridge: dropped a message that arrived without the invoke key";
inline constexpr std::string_view kWrongKeyLine = "bridge: dropped a message that arrived with a wrong invoke key";
inline constexpr std::string_view kUnreadableLine = "bridge: dropped an unreadable message (not a request object)";
inline constexpr std::string_view kTooLargeLine = "bridge: dropped a message larger than 64 KiB";
inline constexpr std::string_view kContainsNulLine = "bridge: dropped a message that contains a NUL character";
inline constexpr std::string_view kTooDeepLine = "bridge: dropped a message nested deeper than 32 levels";
inline constexpr std::string_view kNotFromBridgeLine =
    "bridge: dropped a request that did not come through the top page's bridge";

enum class EdgeNotice { kLeftMouseDown, kMouseMove };

struct BridgeRequest {
  std::string cmd;
  std::uint32_t callback = 0;
  std::uint32_t error = 0;
  std::string module;
  nlohmann::json message;
};

// Dropped without a reply; `line` goes to standard error.
struct DroppedMessage {
  std::string_view line;
};

// Answered on the error callback without running anything.
struct RefusedRequest {
  std::uint32_t error = 0;
  std::string reason;
};

using IncomingMessage = std::variant<EdgeNotice, DroppedMessage, RefusedRequest, BridgeRequest>;

// `page_url` is the address of the top-level document. Size and nesting
// are bounded before the text is parsed, and the key is checked before
// anything of the request is copied.
IncomingMessage read_message(std::string_view text, MessageSource source, std::string_view run_key,
                             std::string_view page_url, std::string_view bundle_origin);

// True when `url` is the origin itself or a path, query or fragment under it.
bool is_same_origin(std::string_view url, std::string_view origin);

enum class WindowOperation { kMinimize, kToggleMaximize, kClose, kStartDragging, kDragToggleMaximize };

struct WindowCommand {
  std::optional<std::string> label;  // none: the window the page is in
  WindowOperation operation;
};

// The "Window"/"manage" operations; anything else is an error text for the
// error callback.
std::variant<WindowCommand, std::string> read_window_command(const BridgeRequest& request);

// Calls window["_" + id](value) in the page, or warns on the page's console
// when the callback is gone (the page was reloaded meanwhile).
std::string reply_script(std::uint32_t callback_id, const nlohmann::json& value);

}  // namespace kovaplan
