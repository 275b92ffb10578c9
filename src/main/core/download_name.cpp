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

bool is_port_number(std::string_view digit) {
  // Windows counts the superscript digits as port numbers too.
  static constexpr std::array<std::string_view, 3> kSuperscript = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
  if (digit.size() == 1) return digit[0] >= '0' && digit[0] <= '9';
  for (auto s : kSuperscript) {
    if (digit == s) return true;
  }
  return false;
}

// Windows refuses these as a file's stem, whatever the extension.
bool is_device_name(std::string_view stem) {
  static constexpr std::array<std::string_view, 6> kPlain = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  std::string upper;
  for (char c : stem) upper += ascii_upper(c);
  while (!upper.empty() && (is_space(upper.back()) || upper.back() == '.')) upper.pop_back();
  for (auto name : kPlain) {
    if (upper == name) return true;
  }
  return (upper.starts_with("COM") || upper.starts_with("LPT")) && is_port_number(std::string_view(upper).substr(3));
}

// U+202A..U+202E and U+2066..U+2069 reorder what follows them: a name could
// show an extension it does not have.
std::size_t bidi_control_length(std::string_view text, std::size_t at) {
  if (text.size() - at < 3 || static_cast<unsigned char>(text[at]) != 0xE2) return 0;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  const auto third = static_cast<unsigned char>(text[at + 2]);
  const bool embedding = second == 0x80 && third >= 0xAA && third <= 0xAE;
  const bool isolate = second == 0x81 && third >= 0xA6 && third <= 0xA9;
  return embedding || isolate ? 3 : 0;
}

void trim_trailing_dots_and_spaces(std::string& name) {
  while (!name.empty() && (is_space(name.back()) || name.back() == '.')) name.pop_back();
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
    if (const auto n = bidi_control_length(valid, i)) {
      i += n - 1;
      continue;
    }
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
  std::string name = clean.substr(begin);
  trim_trailing_dots_and_spaces(name);
  if (name.empty()) return std::string(kDefaultDownloadName);

  const auto stem_end = name.find('.');
  if (is_device_name(std::string_view(name).substr(0, stem_end))) {
    name.insert(stem_end == std::string::npos ? name.size() : stem_end, "_");
  }

  if (name.size() > kDownloadNameMax) {
    const auto ext_at = extension_start(name);
    const std::string ext = name.substr(ext_at);
    name = std::string(cut_utf8(std::string_view(name).substr(0, ext_at), kDownloadNameMax - ext.size())) + ext;
    // The cut can leave a dot or a space at the end, which Windows strips.
    trim_trailing_dots_and_spaces(name);
  }
  return name.empty() ? std::string(kDefaultDownloadName) : name;
}

std::filesystem::path free_download_path(const std::filesystem::path& folder, std::string_view safe_name,
                                         const std::function<bool(const std::filesystem::path&)>& taken) {
  std::string name(safe_name);
  auto candidate = folder / name;
  if (!taken(candidate)) return candidate;

  // The number goes before the extension; the base gives way, never the
  // number. An extension too long to keep beside it counts as base.
  auto dot = name.rfind('.');
  if (dot == 0 || dot == std::string::npos) dot = name.size();
  for (unsigned n = 1;; ++n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    const std::size_t room = kDownloadNameMax - suffix.size();
    const bool keep_ext = name.size() - dot < room;
    const std::string_view base = std::string_view(name).substr(0, keep_ext ? dot : name.size());
    const std::string_view ext = keep_ext ? std::string_view(name).substr(dot) : std::string_view();
    candidate = folder / (std::string(cut_utf8(base, room - ext.size())) + suffix + std::string(ext));
    if (!taken(candidate)) return candidate;
  }
}

}  // namespace kovaplan
