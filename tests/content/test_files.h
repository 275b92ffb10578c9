#pragma once
// Helpers shared by the content tests: serving through the real handler,
// reading committed files, PNG headers.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bundle/asset_request.h"

namespace kovaplan_test {

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string public_file(std::string_view rel) { return read_file(std::string(KOVAPLAN_PUBLIC_DIR "/") + std::string(rel)); }
inline std::string icons_file(std::string_view rel) { return read_file(std::string(KOVAPLAN_ICONS_DIR "/") + std::string(rel)); }

struct Served {
  kovaplan::AssetResponse response;
  std::string log;  // what the handler wrote to its diagnostic stream
};

// Serves a path under the bundle origin; fails the test when nothing comes back.
inline Served serve(std::string_view path) {
  std::ostringstream log;
  const std::string url = std::string(kovaplan::kBundleOrigin) + std::string(path);
  auto response = kovaplan::serve_asset(url, log);
  if (!response) throw std::runtime_error("no response for " + url);
  return {std::move(*response), log.str()};
}

struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bit_depth = 0;
  int color_type = 0;  // 2 RGB, 6 RGBA
};

inline std::uint32_t be32(std::string_view s, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// The IHDR of a PNG, or nothing when the bytes are no PNG.
inline std::optional<PngHeader> png_header(std::string_view png) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (png.size() < 33 || png.substr(0, 8) != kSignature || png.substr(12, 4) != "IHDR" || be32(png, 8) != 13)
    return std::nullopt;
  return PngHeader{be32(png, 16), be32(png, 20), static_cast<unsigned char>(png[24]), static_cast<unsigned char>(png[25])};
}

inline constexpr std::string_view kXlsxType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

}  // namespace kovaplan_test
