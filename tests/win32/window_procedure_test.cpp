// The main window's procedure on a real Win32 window (no web view): frame,
// size limits, edge hit test, icon and DPI scaling.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "platform/win32/main_window.h"
#include "platform/win32/resource_ids.h"

namespace {

using kovaplan::WindowConfig;

// Copies the app's main-window settings with focus turned off. Everything else stays as shipped,
// so the sizes below (800×600, minimum 400×500) come from the app context.
WindowConfig test_config() {
  WindowConfig config = kovaplan::app_context().main_window();
  config.focus = false;
  return config;
}

// Each test gets a fresh window: SetUp builds it through open() and TearDown destroys it. dpi_ is
// read after the window is shown, so scaled() uses the DPI of the monitor the window actually
// landed on.
class MainWindow : public ::testing::Test {
 protected:
  // Tests that need other settings destroy the SetUp window and call this again. window_ and dpi_
  // are then overwritten, so TearDown sees only the new window.
  void open(const WindowConfig& config) {
    config_ = config;
    window_ = kovaplan::create_main_window(GetModuleHandleW(nullptr), config_, &events_);
    kovaplan::show_main_window(window_, config_);
    dpi_ = GetDpiForWindow(window_);
  }
  void SetUp() override { open(test_config()); }
  void TearDown() override {
    // window_ stays null if creation failed, and then nothing is destroyed.
    if (window_) DestroyWindow(window_);
  }

  RECT window_rect() const {
    RECT r{};
    GetWindowRect(window_, &r);
    return r;
  }
  // Converts a size in 96-DPI units to this window's DPI. For example, 800 at 144 DPI gives 1200.
  int scaled(int size) const { return kovaplan::scale_for_dpi(size, dpi_); }
  // Sends WM_NCHITTEST straight to the window procedure with screen coordinates packed into
  // lParam. This reads the hit-test answer without moving the real pointer.
  LRESULT hit(int x, int y) const { return SendMessageW(window_, WM_NCHITTEST, 0, MAKELPARAM(x, y)); }

  WindowConfig config_{};
  kovaplan::MainWindowEvents events_;
  HWND window_ = nullptr;
  // Holds 96 only until open() reads the real DPI.
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
};

TEST_F(MainWindow, HasNoCaptionAndNoBorder) {
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, 0);
  EXPECT_EQ(style & WS_BORDER, 0);
  EXPECT_NE(style & WS_THICKFRAME, 0) << "resizable from its edges";
  // WM_NCCALCSIZE leaves no non-client area: the client is the whole window.
  RECT client{};
  GetClientRect(window_, &client);
  const RECT outer = window_rect();
  EXPECT_EQ(client.right - client.left, outer.right - outer.left);
  EXPECT_EQ(client.bottom - client.top, outer.bottom - outer.top);
}

TEST_F(MainWindow, IsTitledSizedAndCentred) {
  wchar_t title[64]{};
  GetWindowTextW(window_, title, 64);
  EXPECT_STREQ(title, L"Dedirevida");
  const RECT r = window_rect();
  EXPECT_EQ(r.right - r.left, scaled(800));
  EXPECT_EQ(r.bottom - r.top, scaled(600));
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  // Centres come from halving with integer division, which can differ by one pixel, hence the
  // tolerance of 1. rcWork is the work area of the monitor holding the window.
  EXPECT_NEAR((r.left + r.right) / 2, (monitor.rcWork.left + monitor.rcWork.right) / 2, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, (monitor.rcWork.top + monitor.rcWork.bottom) / 2, 1);
}

TEST_F(MainWindow, MinimumSizeHoldsAgainstASmallerSetWindowPos) {
  // Asks for 100×100. The window's size limits clamp the result to the configured minimum of
  // 400×500, scaled to the DPI.
  SetWindowPos(window_, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
  const RECT r = window_rect();
  EXPECT_EQ(r.right - r.left, scaled(400));
  EXPECT_EQ(r.bottom - r.top, scaled(500));
}

TEST_F(MainWindow, MaximumSizeHoldsWhenConfigured) {
  // The SetUp window is destroyed first so that only the reopened window, with the 900×700
  // maximum, is measured.
  DestroyWindow(window_);
  WindowConfig config = test_config();
  config.max_width = 900;
  config.max_height = 700;
  open(config);
  // 3000×3000 is above both maximums, so width and height are each clamped.
  SetWindowPos(window_, nullptr, 0, 0, 3000, 3000, SWP_NOMOVE | SWP_NOZORDER);
  const RECT r = window_rect();
  EXPECT_EQ(r.right - r.left, scaled(900));
  EXPECT_EQ(r.bottom - r.top, scaled(700));
}

TEST_F(MainWindow, HitTestAnswersEdgesCornersAndContent) {
  const RECT r = window_rect();
  // band is the edge width at this DPI. The cases at left + band − 1 (still HTLEFT) and left +
  // band (HTCLIENT) pin its exact width.
  const int band = kovaplan::edge_inset(dpi_);
  const int mid_x = (r.left + r.right) / 2;
  const int mid_y = (r.top + r.bottom) / 2;
  struct Case {
    const char* where;
    int x, y;
    LRESULT expected;
  };
  const std::vector<Case> cases = {
      {"left edge", r.left, mid_y, HTLEFT},
      {"right edge", r.right - 1, mid_y, HTRIGHT},
      {"top edge", mid_x, r.top, HTTOP},
      {"bottom edge", mid_x, r.bottom - 1, HTBOTTOM},
      {"inner side of the left band", r.left + band - 1, mid_y, HTLEFT},
      {"top-left corner", r.left, r.top, HTTOPLEFT},
      {"top-right corner", r.right - 1, r.top, HTTOPRIGHT},
      {"bottom-left corner", r.left, r.bottom - 1, HTBOTTOMLEFT},
      {"bottom-right corner", r.right - 1, r.bottom - 1, HTBOTTOMRIGHT},
      {"content", mid_x, mid_y, HTCLIENT},
      // The page's title bar: its drag region and buttons are the page's.
      {"title-bar drag area", mid_x, r.top + band + 10, HTCLIENT},
      {"just inside the left band", r.left + band, mid_y, HTCLIENT},
  };
  // Each failure is tagged with its case name.
  for (const Case& c : cases) EXPECT_EQ(hit(c.x, c.y), c.expected) << c.where;
}

TEST_F(MainWindow, MaximisedWindowHasNoResizeEdges) {
  // The ASSERT stops the test if maximising did not happen. Otherwise the point one pixel inside
  // the left edge, which would be HTLEFT in a normal window, would be tested on the wrong state.
  ShowWindow(window_, SW_MAXIMIZE);
  ASSERT_TRUE(IsZoomed(window_));
  const RECT r = window_rect();
  EXPECT_EQ(hit(r.left + 1, (r.top + r.bottom) / 2), HTCLIENT);
}

TEST_F(MainWindow, CarriesTheProductIcon) {
  // A nonzero handle for both sizes means the window procedure set both the big icon and the small
  // icon.
  EXPECT_NE(SendMessageW(window_, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(window_, WM_GETICON, ICON_SMALL, 0), 0);
}

TEST(Resources, IconGroupHoldsEverySize) {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(KOVAPLAN_ICON_RESOURCE), RT_GROUP_ICON);
  ASSERT_NE(found, nullptr);
  const auto* group = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  ASSERT_NE(group, nullptr);
  // GRPICONDIR: reserved, type, count; then 14-byte entries starting with width.
  const WORD count = *reinterpret_cast<const WORD*>(group + 4);
  std::vector<int> widths;
  for (WORD i = 0; i < count; ++i) {
    // In this format a width byte of 0 stands for 256. The result is compared as a sequence, so
    // the entries must be stored smallest first.
    const BYTE width = group[6 + 14 * i];
    widths.push_back(width == 0 ? 256 : width);
  }
  EXPECT_EQ(widths, (std::vector<int>{16, 24, 32, 48, 64, 72, 96, 128, 256}));
}

// Wine honours only part of the manifest, so its text is what is checked.
TEST(Resources, ManifestAsksForCommonControlsPerMonitorV2AndUtf8) {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_NE(found, nullptr);
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
  // The string is built from the resource's size rather than from a terminator.
  const std::string manifest(bytes, SizeofResource(nullptr, found));
  for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                           "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2<",
                           "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8<"}) {
    EXPECT_NE(manifest.find(part), std::string::npos) << part;
  }
}

// Each expected value is size × dpi / 96, for example 500 × 168 / 96 = 875. Every case divides
// exactly, so these cases fix the ratio, not any rounding.
TEST(DpiScaling, SizesScaleWithTheMonitorDpi) {
  struct Case {
    int size;
    UINT dpi;
    int expected;
  };
  for (const Case& c : {Case{800, 96, 800}, Case{800, 120, 1000}, Case{800, 144, 1200}, Case{400, 192, 800},
                        Case{500, 168, 875}}) {
    EXPECT_EQ(kovaplan::scale_for_dpi(c.size, c.dpi), c.expected) << c.size << " at " << c.dpi;
  }
}

TEST_F(MainWindow, TakesTheSuggestedRectWhenTheDpiChanges) {
  // The system suggests a rectangle for the new DPI; the window takes it.
  RECT suggested{100, 100, 100 + 1200, 100 + 900};
  // WM_DPICHANGED carries the new DPI in both halves of wParam, and lParam points to the suggested
  // rectangle.
  SendMessageW(window_, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  const RECT r = window_rect();
  EXPECT_EQ(r.left, 100);
  // The 1200×900 size is taken as given, not scaled again from the 800×600 config.
  EXPECT_EQ(r.right - r.left, 1200);
  EXPECT_EQ(r.bottom - r.top, 900);
}

}  // namespace
