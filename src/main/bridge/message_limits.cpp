/*
 * Rejects an oversized text before scanning it, then walks each character once, tracking strings
 * and bracket depth.
 */
#include "bridge/message_limits.h"

namespace kovaplan {

LimitCheck check_message_limits(std::string_view text) noexcept {
  if (text.size() > kMaxMessageBytes) return LimitCheck::kTooLarge;
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // A backslash skips the next character, so an escaped quote never ends the string.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxNestingDepth) return LimitCheck::kTooDeep;
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
  }
  return LimitCheck::kWithin;
}

}  // namespace kovaplan
