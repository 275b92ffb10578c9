/*
 * Pins the compiled-in app context: package identity, the one main window's settings, the window
 * icon, and the asset server that answers on the bundle origin. The window tests in this suite
 * build on these values, so a change here also moves their expected sizes.
 */
#include "core/app_context.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kovaplan {
namespace {

TEST(AppContext, PackageInformation) {
  const auto& c = app_context();
  EXPECT_EQ(c.package.product_name, "Kovaplan");
  EXPECT_EQ(c.package.version, "0.0.1");
  EXPECT_EQ(c.package.semver.major, 0);
  EXPECT_EQ(c.package.semver.minor, 0);
  EXPECT_EQ(c.package.semver.patch, 1);
  EXPECT_EQ(c.package.identifier, "com.kovaplan.dose");
  EXPECT_EQ(c.profile_folder_name, "com.kovaplan.dose");
  EXPECT_EQ(c.bundle_origin, "kovaplan://localhost");
  EXPECT_EQ(c.bundle_scheme, "kovaplan");
  EXPECT_FALSE(c.security.content_security_policy);
  EXPECT_FALSE(c.security.remote_origins_may_use_bridge);
  EXPECT_EQ(c.packaging_icons[0], "icons/logo.png");
  EXPECT_EQ(c.build.dist_dir, "../dist");
}

// The ASSERT stops the test before main_window() is read if the count is not exactly one. The
// logical sizes checked here (800×600, minimum 400×500) are the ones the Win32 tests scale by DPI.
TEST(AppContext, OneMainWindow) {
  const auto& c = app_context();
  ASSERT_EQ(c.windows.size(), 1u);
  const auto& w = c.main_window();
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.title, "Dedirevida");
  EXPECT_EQ(w.width, 800);
  EXPECT_EQ(w.height, 600);
  EXPECT_EQ(w.min_width, 400);
  EXPECT_EQ(w.min_height, 500);
  // EXPECT_FALSE on these optional fields means they are unset: no maximum size, no fixed
  // position, and no theme, user agent or extra browser arguments.
  EXPECT_FALSE(w.max_width);
  EXPECT_FALSE(w.max_height);
  EXPECT_FALSE(w.x);
  EXPECT_FALSE(w.y);
  EXPECT_TRUE(w.center);
  EXPECT_TRUE(w.resizable);
  EXPECT_TRUE(w.maximizable && w.minimizable && w.closable);
  EXPECT_FALSE(w.decorations);
  EXPECT_FALSE(w.fullscreen);
  EXPECT_FALSE(w.maximized);
  EXPECT_TRUE(w.visible);
  EXPECT_TRUE(w.focus);
  EXPECT_FALSE(w.transparent);
  EXPECT_FALSE(w.always_on_top);
  EXPECT_FALSE(w.skip_taskbar);
  EXPECT_FALSE(w.content_protected);
  EXPECT_TRUE(w.file_drop_enabled);
  EXPECT_FALSE(w.theme);
  EXPECT_FALSE(w.user_agent);
  EXPECT_FALSE(w.hidden_title);
  EXPECT_FALSE(w.accept_first_mouse);
  EXPECT_FALSE(w.tabbing_identifier);
  EXPECT_FALSE(w.additional_browser_args);
}

TEST(AppContext, WindowIconIs16By16Rgba) {
  const auto& icon = app_context().icon;
  EXPECT_EQ(icon.width, 16);
  EXPECT_EQ(icon.height, 16);
  // 16 × 16 pixels × 4 bytes of RGBA = 1024 bytes.
  EXPECT_EQ(icon.rgba.size(), 1024u);
}

TEST(AppContext, ServesTheEntryPageFromTheCompiledInBundle) {
  std::ostringstream log;
  // The bare origin root maps to the entry page. An asset that is served writes nothing to the
  // log.
  const auto response = app_context().serve_asset("kovaplan://localhost/", log);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->content_type, "text/html");
  EXPECT_NE(response->body.find("<div id=\"root\"></div>"), std::string::npos);
  EXPECT_EQ(log.str(), "");
}

TEST(ParseSemver, AcceptsTheThreePartForm) {
  // The parse is constexpr, so the static_assert checks it while compiling. The EXPECT repeats the
  // check at run time so that it is recorded as a test result.
  constexpr auto v = parse_semver("12.0.345");
  static_assert(v.major == 12 && v.minor == 0 && v.patch == 345);
  EXPECT_EQ(v.patch, 345);
}

}  // namespace
}  // namespace kovaplan
