#pragma once

namespace kovaplan {

// Which channel a page text arrived on. Only the top-level page's own bridge
// script can reach kTopPageBridge; every frame can reach kAnyFrame, which
// carries nothing but edge-resize notices.
enum class MessageSource { kTopPageBridge, kAnyFrame };

}  // namespace kovaplan
