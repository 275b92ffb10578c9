/*
 * Fills the buffer from the kernel's random source, looping because getrandom may return fewer
 * bytes than asked or be interrupted by a signal; any other error throws.
 */
#include "engine/system_random.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace kovaplan {

void fill_system_random(std::span<std::uint8_t> out) {
  std::size_t filled = 0;
  while (filled < out.size()) {
    const ssize_t n = getrandom(out.data() + filled, out.size() - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "cannot read the system random source");
    }
    filled += static_cast<std::size_t>(n);
  }
}

}  // namespace kovaplan
