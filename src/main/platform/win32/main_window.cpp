/*
 * Creates and runs the frameless Win32 main window. create_main_window registers the class and
 * passes a new WindowState, which holds pointers to the config and the event callbacks, through
 * CreateWindowExW; window_procedure stores it in GWLP_USERDATA at WM_NCCREATE and deletes it at
 * WM_NCDESTROY. In between, the procedure drops the non-client frame, answers hit tests with
 * resize edges from hit_test, applies DPI-scaled size limits and forwards size, move, dispatch and
 * destroy messages to the callbacks. Only pointers are kept, so the config and the events must
 * outlive the window.
 */
#include "platform/win32/main_window.h"

#include <stdexcept>
#include <string>

#include "platform/win32/resource_ids.h"
#include "platform/win32/wide.h"

namespace kovaplan {
namespace {

constexpr wchar_t kWindowClass[] = L"KovaplanMainWindow";

// Non-owning pointers; the state itself belongs to the window and dies with it.
struct WindowState {
  const WindowConfig* config;
  MainWindowEvents* events;
};

WindowState* state_of(HWND window) { return reinterpret_cast<WindowState*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

// Callbacks left empty are skipped.
void notify(const std::function<void()>& event) {
  if (event) event();
}

// Runs again on every DPI change, so the big and small icons are reloaded at the sizes the system
// metrics give for the new DPI.
void set_icons(HWND window, UINT dpi) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const auto load = [&](int metric_x, int metric_y) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(KOVAPLAN_ICON_RESOURCE), IMAGE_ICON,
                                         GetSystemMetricsForDpi(metric_x, dpi), GetSystemMetricsForDpi(metric_y, dpi),
                                         LR_DEFAULTCOLOR));
  };
  // Loaded icons of a module's resources are shared, so none is destroyed.
  if (HICON big = load(SM_CXICON, SM_CYICON)) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  if (HICON small = load(SM_CXSMICON, SM_CYSMICON)) {
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  }
}

// A maximised window with a sizing frame reaches past the monitor by the
// frame's width on each side; the client area must stop at the monitor.
void fit_maximized(HWND window, RECT& rect) {
  const UINT dpi = GetDpiForWindow(window);
  const int frame_x = GetSystemMetricsForDpi(SM_CXFRAME, dpi) + GetSystemMetricsForDpi(SM_CXPADDEDBORDER, dpi);
  const int frame_y = GetSystemMetricsForDpi(SM_CYFRAME, dpi) + GetSystemMetricsForDpi(SM_CXPADDEDBORDER, dpi);
  // Pulling each side in by the frame width keeps the maximised client area on the monitor instead
  // of past its edges.
  rect.left += frame_x;
  rect.right -= frame_x;
  rect.top += frame_y;
  rect.bottom -= frame_y;
}

// Minimums are always set; a maximum is set only when the config gives one, otherwise the value
// Windows filled in stays.
void limit_size(HWND window, const WindowConfig& config, MINMAXINFO* info) {
  const UINT dpi = GetDpiForWindow(window);
  info->ptMinTrackSize.x = scale_for_dpi(config.min_width, dpi);
  info->ptMinTrackSize.y = scale_for_dpi(config.min_height, dpi);
  if (config.max_width) info->ptMaxTrackSize.x = scale_for_dpi(*config.max_width, dpi);
  if (config.max_height) info->ptMaxTrackSize.y = scale_for_dpi(*config.max_height, dpi);
}

LRESULT hit_test_at(HWND window, const WindowConfig& config, LPARAM lparam) {
  // A window that cannot be resized has no edges: every point is client area.
  if (!config.resizable) return HTCLIENT;
  RECT r{};
  GetWindowRect(window, &r);
  // The screen coordinates arrive as signed 16-bit halves; x = -100 on a monitor left of the
  // primary arrives as LOWORD 65436, and the short cast turns it back into -100.
  const ScreenPoint p{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
  return hit_test_code(hit_test(p, {r.left, r.top, r.right, r.bottom}, GetDpiForWindow(window), IsZoomed(window)));
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return DefWindowProcW(window, message, wparam, lparam);
  }
  WindowState* state = state_of(window);
  // Messages before WM_NCCREATE, such as the first WM_GETMINMAXINFO, and after WM_NCDESTROY find
  // no state and get the default handling.
  if (!state) return DefWindowProcW(window, message, wparam, lparam);

  switch (message) {
    case WM_NCCALCSIZE:
      // The whole window is client area: no caption, no borders.
      if (wparam) {
        // Returning 0 with rgrc[0] unchanged makes the client area the whole window; only the
        // maximised case is trimmed.
        if (IsZoomed(window)) fit_maximized(window, reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0]);
        return 0;
      }
      // With wparam FALSE the default handling computes the rectangle.
      break;
    case WM_NCHITTEST:
      return hit_test_at(window, *state->config, lparam);
    case WM_GETMINMAXINFO:
      limit_size(window, *state->config, reinterpret_cast<MINMAXINFO*>(lparam));
      return 0;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      // Windows suggests a rectangle for the new DPI; taking it keeps the window's physical size
      // as it moves between monitors.
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      // HIWORD of wparam is the new vertical DPI, which equals the horizontal one.
      set_icons(window, HIWORD(wparam));
      return 0;
    }
    case WM_SIZE:
      notify(state->events->resized);
      break;
    case WM_MOVE:
      notify(state->events->moved);
      break;
    case kDispatchMessage:
      // This message is answered here with 0, never passed on to DefWindowProcW.
      notify(state->events->dispatched);
      return 0;
    case WM_DESTROY:
      notify(state->events->destroyed);
      return 0;
    case WM_NCDESTROY:
      // Userdata is cleared before the delete, so a later message finds no state instead of freed
      // memory.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      delete state;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void register_class(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &window_procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kWindowClass;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(KOVAPLAN_ICON_RESOURCE));
  // A class registered by an earlier call is accepted, so the window can be created more than
  // once.
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw std::runtime_error("cannot register the main window class (error " + std::to_string(GetLastError()) + ")");
  }
}

void place(HWND window, const WindowConfig& config) {
  const UINT dpi = GetDpiForWindow(window);
  const int width = scale_for_dpi(config.width, dpi);
  const int height = scale_for_dpi(config.height, dpi);
  int x = config.x ? scale_for_dpi(*config.x, dpi) : 0;
  int y = config.y ? scale_for_dpi(*config.y, dpi) : 0;
  // Centring applies only when x and y are not both given, and uses the work area, which leaves
  // out the taskbar: a 1000-wide window in a 1920-wide work area at left 0 gets x = 460.
  if (!(config.x && config.y) && config.center) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    x = work.left + (work.right - work.left - width) / 2;
    y = work.top + (work.bottom - work.top - height) / 2;
  }
  // SWP_FRAMECHANGED sends WM_NCCALCSIZE again, so the frameless client area is applied to the new
  // size.
  SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

// Scales a size given at 96 DPI, with MulDiv rounding: 800 at 144 DPI becomes 800 * 144 / 96 =
// 1200.
int scale_for_dpi(int size, UINT dpi) { return MulDiv(size, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }

// The HT codes let Windows run its own resize drag from the edge the shared hit test found.
LRESULT hit_test_code(std::optional<ResizeEdge> edge) {
  if (!edge) return HTCLIENT;
  switch (*edge) {
    case ResizeEdge::kLeft: return HTLEFT;
    case ResizeEdge::kRight: return HTRIGHT;
    case ResizeEdge::kTop: return HTTOP;
    case ResizeEdge::kBottom: return HTBOTTOM;
    case ResizeEdge::kTopLeft: return HTTOPLEFT;
    case ResizeEdge::kTopRight: return HTTOPRIGHT;
    case ResizeEdge::kBottomLeft: return HTBOTTOMLEFT;
    case ResizeEdge::kBottomRight: return HTBOTTOMRIGHT;
  }
  return HTCLIENT;
}

HWND create_main_window(HINSTANCE instance, const WindowConfig& config, MainWindowEvents* events) {
  register_class(instance);
  // WS_POPUP gives no caption; WS_THICKFRAME, added only for resizable windows, supplies the
  // resize behaviour the hit test relies on.
  DWORD style = WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU;
  if (config.resizable) style |= WS_THICKFRAME;
  if (config.minimizable) style |= WS_MINIMIZEBOX;
  if (config.maximizable) style |= WS_MAXIMIZEBOX;
  // A tool window stays off the taskbar; otherwise WS_EX_APPWINDOW puts it there.
  DWORD ex_style = config.skip_taskbar ? WS_EX_TOOLWINDOW : WS_EX_APPWINDOW;
  if (config.always_on_top) ex_style |= WS_EX_TOPMOST;
  auto* state = new WindowState{&config, events};
  const std::wstring title = widen(config.title);
  // The first size is unscaled; place then sets the DPI-scaled size and position once the window's
  // DPI is known.
  HWND window = CreateWindowExW(ex_style, kWindowClass, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                config.width, config.height, nullptr, nullptr, instance, state);
  if (!window) {
    delete state;
    throw std::runtime_error("cannot create the main window (error " + std::to_string(GetLastError()) + ")");
  }
  set_icons(window, GetDpiForWindow(window));
  place(window, config);
  return window;
}

void show_main_window(HWND window, const WindowConfig& config) {
  if (!config.visible) return;
  // Maximised wins over focus; without focus SW_SHOWNOACTIVATE shows the window without taking
  // activation.
  ShowWindow(window, config.maximized ? SW_SHOWMAXIMIZED : (config.focus ? SW_SHOW : SW_SHOWNOACTIVATE));
  UpdateWindow(window);
  // Foreground is asked for only when the config wants focus.
  if (config.focus) SetForegroundWindow(window);
}

}  // namespace kovaplan
