#pragma once
// UTF-8 checks for request paths and served pages.

#include <cstddef>
#include <string>
#include <string_view>

namespace kovaplan::utf8 {

// Offset of the first byte that does not start a well-formed sequence, or
// text.size() when the whole text is valid UTF-8.
std::size_t first_invalid(std::string_view text) noexcept;

// Replaces every ill-formed sequence (its maximal subpart, as decoders in
// browsers do) by U+FFFD. Valid text comes back unchanged.
std::string repaired(std::string_view text);
void repair(std::string& text);

}  // namespace kovaplan::utf8
