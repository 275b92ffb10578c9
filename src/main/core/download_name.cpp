#include "core/download_name.h"

#include <array>

#include "bundle/utf8.h"

namespace kovaplan {
namespace {

bool is_forbidden(char c) {
  switch (c) {
    case '/': case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
      return true;
    default:
      return false;
  }
}

bool is_space(char c) { return c == ' ' || c == '\t'; }

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows refuses these as a file's stem, whatever the extension.
bool is_device_name(std::string_view stem) {
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  std::string upper;
  for (char c : stem) upper += ascii_upper(c);
  while (!upper.empty() && (is_space(upper.back()) || upper.back() == '.')) upper.pop_back();
  for (auto name : kPlain) {
    if (upper == name) return true;
  }
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '0' &&
         upper[3] <= '9';
}

// Cuts at a character boundary so the result stays valid UTF-8.
std::string_view cut_utf8(std::string_view s, std::size_t max_bytes) {
  if (s.size() <= max_bytes) return s;
  std::size_t end = max_bytes;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return s.substr(0, end);
}

// The extension worth keeping when a name is cut: a short one after the last dot.
std::size_t extension_start(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name.size() - dot > 16) return name.size();
  return dot;
}

std::string without_controls(std::string_view text) {
  const std::string valid = utf8::repaired(text);
  std::string clean;
  clean.reserve(valid.size());
  for (std::size_t i = 0; i < valid.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(valid[i]);
    if (c < 0x20 || c == 0x7F) continue;
    // C1 controls (U+0080..U+009F) are control characters too.
    if (c == 0xC2 && i + 1 < valid.size() && static_cast<unsigned char>(valid[i + 1]) < 0xA0) {
      ++i;
      continue;
    }
    clean += is_forbidden(static_cast<char>(c)) ? '_' : static_cast<char>(c);
  }
  return clean;
}

}  // namespace

std::string safe_download_name(std::string_view suggested) {
  const std::string clean = without_controls(suggested);

  std::size_t begin = 0;
  while (begin < clean.size() && (clean[begin] == '.' || is_space(clean[begin]))) ++begin;
  std::size_t end = clean.size();
  while (end > begin && (is_space(clean[end - 1]) || clean[end - 1] == '.')) --end;
  std::string name = clean.substr(begin, end - begin);
  if (name.empty()) return std::string(kDefaultDownloadName);

  const auto stem_end = name.find('.');
  if (is_device_name(std::string_view(name).substr(0, stem_end))) {
    name.insert(stem_end == std::string::npos ? name.size() : stem_end, "_");
  }

  if (name.size() > kDownloadNameMax) {
    const auto ext_at = extension_start(name);
    const std::string ext = name.substr(ext_at);
    name = std::string(cut_utf8(std::string_view(name).substr(0, ext_at), kDownloadNameMax - ext.size())) + ext;
  }
  return name;
}

std::filesystem::path free_download_path(const std::filesystem::path& folder, std::string_view safe_name,
                                         const std::function<bool(const std::filesystem::path&)>& taken) {
  std::string name(safe_name);
  auto candidate = folder / name;
  if (!taken(candidate)) return candidate;

  // The number goes before the extension.
  auto dot = name.rfind('.');
  if (dot == 0 || dot == std::string::npos) dot = name.size();
  const std::string stem = name.substr(0, dot);
  const std::string ext = name.substr(dot);
  for (unsigned n = 1;; ++n) {
    std::string suffix = " (" + std::to_string(n) + ")";
    std::string trimmed(cut_utf8(stem, kDownloadNameMax - ext.size() - suffix.size()));
    candidate = folder / (trimmed + suffix + ext);
    if (!taken(candidate)) return candidate;
  }
}

}  // namespace kovaplan
