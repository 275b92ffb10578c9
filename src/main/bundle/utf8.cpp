#include "bundle/utf8.h"

#include <cstdint>
#include <cstring>

namespace kovaplan::utf8 {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence at `i`, or 0 with `*subpart` set to the
// number of bytes that make up its maximal ill-formed prefix (at least 1).
std::size_t sequence_at(std::string_view s, std::size_t i, std::size_t* subpart) noexcept {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;

  std::size_t need;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
  } else if (b0 == 0xE0) {
    need = 2, lo = 0xA0;
  } else if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) {
    need = 2;
  } else if (b0 == 0xED) {
    need = 2, hi = 0x9F;
  } else if (b0 == 0xF0) {
    need = 3, lo = 0x90;
  } else if (b0 >= 0xF1 && b0 <= 0xF3) {
    need = 3;
  } else if (b0 == 0xF4) {
    need = 3, hi = 0x8F;
  } else {
    *subpart = 1;
    return 0;
  }

  std::size_t k = 1;
  for (; k <= need; ++k) {
    if (i + k >= s.size()) break;
    const unsigned char b = byte(i + k);
    const bool ok = (k == 1) ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
    if (!ok) break;
  }
  if (k > need) return need + 1;
  *subpart = k;
  return 0;
}

}  // namespace

std::size_t first_invalid(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size()) {
    // Runs of ASCII are the common case in pages and paths: eight at a time.
    while (i + 8 <= text.size()) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      if (word & 0x8080808080808080ULL) break;
      i += 8;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    if (i == text.size()) break;
    std::size_t subpart = 0;
    const std::size_t n = sequence_at(text, i, &subpart);
    if (n == 0) return i;
    i += n;
  }
  return text.size();
}

std::string repaired(std::string_view text) {
  std::size_t i = first_invalid(text);
  if (i == text.size()) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  out.append(text.substr(0, i));
  while (i < text.size()) {
    std::size_t subpart = 0;
    const std::size_t n = sequence_at(text, i, &subpart);
    if (n == 0) {
      out.append(kReplacement);
      i += subpart;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

void repair(std::string& text) {
  if (first_invalid(text) == text.size()) return;
  text = repaired(text);
}

}  // namespace kovaplan::utf8
