#pragma once
// The host's compiled-in configuration. Everything the host does beyond the
// platform defaults follows from these values; nothing is read at run time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "bundle/asset_request.h"

namespace kovaplan {

struct WindowConfig {
  std::string_view label;
  std::string_view url;  // entry page, mapped to the bundle origin's root
  std::string_view title;
  int width, height;
  int min_width, min_height;
  std::optional<int> max_width, max_height;
  std::optional<int> x, y;
  bool center;
  bool resizable;
  bool maximizable, minimizable, closable;
  bool decorations;
  bool fullscreen;
  bool maximized;
  bool visible;
  bool focus;
  bool transparent;
  bool always_on_top;
  bool skip_taskbar;
  bool content_protected;
  bool file_drop_enabled;
  std::optional<std::string_view> theme;       // none: follow the system
  std::optional<std::string_view> user_agent;  // none: the web view's own
  std::string_view title_bar_style;
  bool hidden_title;
  bool accept_first_mouse;
  std::optional<std::string_view> tabbing_identifier;
  std::optional<std::string_view> additional_browser_args;
};

struct SemVer {
  int major, minor, patch;
};

struct PackageInfo {
  std::string_view product_name;
  std::string_view version;
  SemVer semver;
  std::string_view identifier;
};

struct WindowIcon {
  int width, height;
  std::span<const std::uint8_t> rgba;  // 8-bit RGBA, row by row
};

struct SecuritySettings {
  std::optional<std::string_view> content_security_policy;      // none configured
  std::optional<std::string_view> dev_content_security_policy;  // none configured
  bool remote_origins_may_use_bridge;
};

struct BuildSettings {
  std::string_view dist_dir;    // relative to the host's source folder
  std::string_view dev_server;  // used only while developing the interface
};

using AssetServer = std::optional<AssetResponse> (*)(std::string_view url, std::ostream& log);

struct AppContext {
  PackageInfo package;
  std::span<const WindowConfig> windows;
  std::string_view bundle_origin;
  std::string_view bundle_scheme;
  AssetServer serve_asset;  // the compiled-in asset table
  WindowIcon icon;
  std::array<std::string_view, 3> packaging_icons;
  BuildSettings build;
  SecuritySettings security;
  std::string_view profile_folder_name;  // joined to the user's data folder

  const WindowConfig& main_window() const { return windows.front(); }
};

// The one configuration of this program.
const AppContext& app_context();

// Parses "MAJOR.MINOR.PATCH" at compile time; any other form is a build error.
consteval SemVer parse_semver(std::string_view text) {
  int parts[3] = {0, 0, 0};
  int index = 0;
  bool digit_seen = false;
  for (char c : text) {
    if (c == '.') {
      if (!digit_seen || index == 2) throw "version must be MAJOR.MINOR.PATCH";
      ++index;
      digit_seen = false;
    } else if (c >= '0' && c <= '9') {
      parts[index] = parts[index] * 10 + (c - '0');
      digit_seen = true;
    } else {
      throw "version must be MAJOR.MINOR.PATCH";
    }
  }
  if (index != 2 || !digit_seen) throw "version must be MAJOR.MINOR.PATCH";
  return SemVer{parts[0], parts[1], parts[2]};
}

}  // namespace kovaplan
