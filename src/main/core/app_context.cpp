/*
 * Builds the program's single compiled-in configuration: package details whose numeric version is
 * parsed from kVersion at compile time, one window, the bundle origin, scheme and asset server,
 * and a 16 x 16 icon, all returned by app_context().
 */
#include "core/app_context.h"

#include "core/window_icon_data.h"

namespace kovaplan {
namespace {

// Feeds both package.version and package.semver, so the two cannot drift; a string that is not
// MAJOR.MINOR.PATCH stops the build.
constexpr std::string_view kVersion = "0.0.1";

constexpr WindowConfig kMainWindow{
    .label = "main",
    .url = "index.html",
    .title = "Dedirevida",
    .width = 800,
    .height = 600,
    .min_width = 400,
    .min_height = 500,
    .max_width = std::nullopt,
    .max_height = std::nullopt,
    .x = std::nullopt,
    .y = std::nullopt,
    .center = true,
    .resizable = true,
    .maximizable = true,
    .minimizable = true,
    .closable = true,
    .decorations = false,
    .fullscreen = false,
    .maximized = false,
    .visible = true,
    .focus = true,
    .transparent = false,
    .always_on_top = false,
    .skip_taskbar = false,
    .content_protected = false,
    .file_drop_enabled = true,
    .theme = std::nullopt,
    .user_agent = std::nullopt,
    .title_bar_style = "Visible",
    .hidden_title = false,
    .accept_first_mouse = false,
    .tabbing_identifier = std::nullopt,
    .additional_browser_args = std::nullopt,
};

// main_window() returns windows.front(), so this array must stay non-empty with the main window
// first.
constexpr WindowConfig kWindows[] = {kMainWindow};

// 16 x 16 x 4 = 1,024 bytes, which must match the width and height given to .icon below.
static_assert(kWindowIconRgba.size() == 16 * 16 * 4, "the window icon is 16 x 16 RGBA");

const AppContext kAppContext{
    .package =
        {
            .product_name = "Kovaplan",
            .version = kVersion,
            .semver = parse_semver(kVersion),
            .identifier = "com.kovaplan.dose",
        },
    .windows = kWindows,
    .bundle_origin = kBundleOrigin,
    .bundle_scheme = kBundleScheme,
    .serve_asset = &serve_asset,
    .icon = {.width = 16, .height = 16, .rgba = kWindowIconRgba},
    .packaging_icons = {"icons/logo.png", "icons/logo.icns", "icons/logo.ico"},
    .build = {.dist_dir = "../dist", .dev_server = "http://localhost:5173"},
    .security =
        {
            .content_security_policy = std::nullopt,
            .dev_content_security_policy = std::nullopt,
            .remote_origins_may_use_bridge = false,
        },
    .profile_folder_name = "com.kovaplan.dose",
};

}  // namespace

const AppContext& app_context() { return kAppContext; }

}  // namespace kovaplan
