/*
 * Converts bytes to and from Z85 text. Each group of four bytes, read big-endian, is written as
 * five base-85 digits from kZ85Alphabet, most significant first; decoding reverses this through a
 * table from character to digit.
 */
#include "core/z85.h"

#include <array>

namespace kovaplan {

std::optional<std::string> z85_encode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(bytes.size() / 4 * 5);
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    std::uint32_t value = (std::uint32_t{bytes[i]} << 24) | (std::uint32_t{bytes[i + 1]} << 16) |
                          (std::uint32_t{bytes[i + 2]} << 8) | std::uint32_t{bytes[i + 3]};
    char chunk[5];
    // Digits are filled from the end, since value % 85 gives the least significant digit.
    for (int k = 4; k >= 0; --k) {
      chunk[k] = kZ85Alphabet[value % 85];
      value /= 85;
    }
    out.append(chunk, 5);
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> z85_decode(std::string_view text) {
  if (text.size() % 5 != 0) return std::nullopt;
  std::array<int, 256> digit{};
  // Characters outside the alphabet stay at -1, and any of them makes the decode fail.
  digit.fill(-1);
  for (std::size_t i = 0; i < kZ85Alphabet.size(); ++i) digit[static_cast<unsigned char>(kZ85Alphabet[i])] = static_cast<int>(i);
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 5 * 4);
  for (std::size_t i = 0; i < text.size(); i += 5) {
    // Five digits can reach 85^5 - 1 = 4437053124, which is above 2^32 - 1, so the sum is kept in
    // 64 bits.
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < 5; ++k) {
      int d = digit[static_cast<unsigned char>(text[i + k])];
      if (d < 0) return std::nullopt;
      value = value * 85 + static_cast<std::uint64_t>(d);
    }
    // Groups whose value does not fit in 32 bits are rejected rather than truncated.
    if (value > 0xFFFFFFFFull) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
  }
  return out;
}

}  // namespace kovaplan
