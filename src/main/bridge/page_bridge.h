#pragma once
// Scripts the host puts into pages at document creation.

#include <string>
#include <string_view>

#include "core/app_context.h"

namespace kovaplan {

// Name of the native message channel: window.webkit.messageHandlers.<name>.
inline constexpr std::string_view kMessageChannel = "ipc";

// The bridge globals (ipc, __HOST_POST_MESSAGE__, __HOST_IPC__ with the key in
// its closure, __HOST_METADATA__, transformCallback, __HOST_INVOKE__) and the
// drag-region handler. Does nothing when run in a sub-frame.
std::string page_bridge_script(std::string_view run_key, const AppContext& context);

// The two edge-resize listeners; they must run before the bridge script so a
// press on a drag region still reports itself first.
std::string edge_listener_script();

}  // namespace kovaplan
