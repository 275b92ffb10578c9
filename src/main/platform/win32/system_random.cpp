/*
 * Fills a byte span from the system-preferred random generator, or throws.
 */
#include "engine/system_random.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <limits>
#include <system_error>

namespace kovaplan {

void fill_system_random(std::span<std::uint8_t> out) {
  std::size_t filled = 0;
  while (filled < out.size()) {
    // The length parameter is a ULONG, so larger spans are filled in chunks no bigger than its
    // maximum. An empty span makes no call at all.
    const ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(out.size() - filled, std::numeric_limits<ULONG>::max()));
    const NTSTATUS status = BCryptGenRandom(nullptr, out.data() + filled, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    // A negative NTSTATUS is a failure; bytes already written stay in the span.
    if (status < 0) {
      throw std::system_error(static_cast<int>(status), std::system_category(), "cannot read the system random source");
    }
    filled += chunk;
  }
}

}  // namespace kovaplan
