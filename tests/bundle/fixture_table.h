#pragma once
// The table the bundle tool packs from tests/bundle/fixture at build time.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "bundle/asset_table.h"

namespace kovaplan_test {

const kovaplan::AssetTable& fixture_assets() noexcept;

// The bytes of a fixture file as it lies on disk.
inline std::string fixture_file(std::string_view relative) {
  // Names are UTF-8 on every platform, not the Windows code page.
  const std::string name = std::string(KOVAPLAN_BUNDLE_FIXTURE_DIR) + "/" + std::string(relative);
  std::ifstream in(std::filesystem::path(std::u8string(name.begin(), name.end())), std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture file " + std::string(relative));
  std::ostringstream s;
  s << in.rdbuf();
  return std::move(s).str();
}

}  // namespace kovaplan_test
