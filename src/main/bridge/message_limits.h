#pragma once
// Bounds on a page message, checked on the raw text before any JSON tree is
// built: a real request is a few hundred bytes and four levels deep.

#include <cstddef>
#include <string_view>

namespace kovaplan {

inline constexpr std::size_t kMaxMessageBytes = 64 * 1024;
inline constexpr std::size_t kMaxNestingDepth = 32;

enum class LimitCheck { kWithin, kTooLarge, kTooDeep };

// Scans the text as a JSON lexer would (brackets inside strings do not
// count) and stops at the first bound crossed.
LimitCheck check_message_limits(std::string_view text) noexcept;

}  // namespace kovaplan
