#pragma once
// The operating system's random source. Each backend supplies it, so that
// neutral code never names a system call.

#include <cstdint>
#include <span>

namespace kovaplan {

// Fills all of `out`, or throws std::system_error when the source cannot deliver.
void fill_system_random(std::span<std::uint8_t> out);

}  // namespace kovaplan
