#pragma once
// The frameless main window: its class, window procedure and placement.

#include <windows.h>

#include <functional>
#include <optional>

#include "core/app_context.h"
#include "core/hit_test.h"

namespace kovaplan {

// Posted to the window when dispatched tasks are waiting.
inline constexpr UINT kDispatchMessage = WM_APP + 1;

struct MainWindowEvents {
  std::function<void()> resized;     // the client area changed size
  std::function<void()> moved;       // the window moved on the screen
  std::function<void()> dispatched;  // kDispatchMessage arrived
  std::function<void()> destroyed;
};

// `size` in 96-dpi units, in physical pixels at `dpi`.
int scale_for_dpi(int size, UINT dpi);

// What WM_NCHITTEST answers for an edge of the shared hit test; nothing is
// the client area, which includes the page's own title bar and its drag
// region (the page starts the move through the bridge).
LRESULT hit_test_code(std::optional<ResizeEdge> edge);

// The window, sized for its monitor's DPI and placed as configured, not yet
// shown. `events` must outlive the window. Throws when it cannot be created.
HWND create_main_window(HINSTANCE instance, const WindowConfig& config, MainWindowEvents* events);

void show_main_window(HWND window, const WindowConfig& config);

}  // namespace kovaplan
