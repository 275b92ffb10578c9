/*
 * Produces the per-run bridge key from kRunKeyBytes bytes of system randomness, encoded as Z85
 * text, and compares two keys without stopping at the first difference.
 */
#include "bridge/run_key.h"

#include <array>
#include <cstdint>

#include "core/z85.h"
#include "engine/system_random.h"

namespace kovaplan {

std::string make_run_key() {
  std::array<std::uint8_t, kRunKeyBytes> bytes{};
  fill_system_random(bytes);
  return *z85_encode(bytes);
}

bool same_key(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differences accumulate by OR, so every byte is visited.
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace kovaplan
