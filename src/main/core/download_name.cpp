#include "core/download_name.h"

#include <cstdint>

namespace kovaplan {
namespace {

constexpr std::size_t kNameMax = 255;

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
std::size_t utf8_sequence(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  std::size_t len;
  std::uint32_t cp;
  if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
  else return 0;
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return 0;
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool is_space(char c) { return c == ' ' || c == '\t'; }

// Cuts at a UTF-8 boundary so the result stays valid.
std::string_view cut_utf8(std::string_view s, std::size_t max_bytes) {
  if (s.size() <= max_bytes) return s;
  std::size_t end = max_bytes;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return s.substr(0, end);
}

}  // namespace

std::string safe_download_name(std::string_view suggested) {
  const auto sep = suggested.find_last_of("/\\");
  std::string_view base = sep == std::string_view::npos ? suggested : suggested.substr(sep + 1);

  std::string clean;
  clean.reserve(base.size());
  for (std::size_t i = 0; i < base.size();) {
    const std::size_t len = utf8_sequence(base, i);
    if (len == 0) {
      clean += '_';
      ++i;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(base[i]);
    if (len == 1 && (c < 0x20 || c == 0x7F)) {
      ++i;
      continue;
    }
    // C1 controls (U+0080..U+009F) are control characters too.
    if (len == 2 && c == 0xC2 && static_cast<unsigned char>(base[i + 1]) < 0xA0) {
      i += 2;
      continue;
    }
    clean.append(base.substr(i, len));
    i += len;
  }

  std::size_t begin = 0;
  while (begin < clean.size() && (clean[begin] == '.' || is_space(clean[begin]))) ++begin;
  std::size_t end = clean.size();
  while (end > begin && is_space(clean[end - 1])) --end;
  std::string name = clean.substr(begin, end - begin);
  if (name.empty()) return std::string(kDefaultDownloadName);

  if (name.size() > kNameMax) {
    const auto dot = name.rfind('.');
    std::string_view ext;
    if (dot != std::string::npos && name.size() - dot <= 16) ext = std::string_view(name).substr(dot);
    std::string stem(cut_utf8(std::string_view(name).substr(0, name.size() - ext.size()), kNameMax - ext.size()));
    name = stem + std::string(ext);
  }
  return name;
}

std::filesystem::path free_download_path(const std::filesystem::path& folder, std::string_view safe_name,
                                         const std::function<bool(const std::filesystem::path&)>& taken) {
  std::string name(safe_name);
  auto candidate = folder / name;
  if (!taken(candidate)) return candidate;

  // The number goes before the extension; a name that is only an extension
  // after the first character (".x" cannot occur here) keeps it whole.
  auto dot = name.rfind('.');
  if (dot == 0 || dot == std::string::npos) dot = name.size();
  const std::string stem = name.substr(0, dot);
  const std::string ext = name.substr(dot);
  for (unsigned n = 1;; ++n) {
    std::string suffix = " (" + std::to_string(n) + ")";
    std::string trimmed(cut_utf8(stem, kNameMax - ext.size() - suffix.size()));
    candidate = folder / (trimmed + suffix + ext);
    if (!taken(candidate)) return candidate;
  }
}

}  // namespace kovaplan
