#pragma once
// Scripts the host puts into pages at document creation.

#include <string>
#include <string_view>

#include "core/app_context.h"

namespace kovaplan {

// A native message channel in every frame's main script world
// (window.webkit.messageHandlers.<name>), for a backend whose pages report the
// pointer with the edge listeners below; edge-resize notices only.
inline constexpr std::string_view kMessageChannel = "ipc";
// The bridge's channel, registered in kBridgeWorld only.
inline constexpr std::string_view kBridgeChannel = "kovaplanBridge";
// The isolated script world of the relay, injected into the top frame only.
inline constexpr std::string_view kBridgeWorld = "kovaplan-bridge";
// Where the top bundle page's script world reports the name a followed
// download link asks for; registered in kBridgeWorld only.
inline constexpr std::string_view kDownloadNameChannel = "kovaplanDownloadName";
// The event by which the page's bridge hands a text to the relay.
inline constexpr std::string_view kRelayEvent = "kovaplan-bridge-message";

// The bridge globals (ipc, __HOST_POST_MESSAGE__, __HOST_IPC__ with the key in
// its closure, __HOST_METADATA__, transformCallback, __HOST_INVOKE__) and the
// drag-region handler, for the page's own script world. Does nothing when run
// in a sub-frame.
std::string page_bridge_script(std::string_view run_key, const AppContext& context);

// Runs in kBridgeWorld of the top frame: passes each text the page's bridge
// hands over to kBridgeChannel, unseen by the page's own listeners.
std::string bridge_relay_script();

// Runs in kBridgeWorld of the top frame: reports { href, name } for each
// followed link to this page's own origin that carries a download name, since
// WebKit loses that name for addresses only this process can serve.
std::string download_name_script();

}  // namespace kovaplan
