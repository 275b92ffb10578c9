#pragma once
// Z85, the Base-85 text encoding of ZeroMQ RFC 32.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kovaplan {

inline constexpr std::string_view kZ85Alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

// The input length must be a multiple of 4; otherwise nothing is returned.
std::optional<std::string> z85_encode(std::span<const std::uint8_t> bytes);

// The text length must be a multiple of 5 and every character in the alphabet.
std::optional<std::vector<std::uint8_t>> z85_decode(std::string_view text);

}  // namespace kovaplan
