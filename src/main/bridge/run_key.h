#pragma once
// The per-run bridge key: 16 bytes from the OS random source as Z85 text.

#include <string>
#include <string_view>

namespace kovaplan {

inline constexpr std::size_t kRunKeyBytes = 16;
inline constexpr std::size_t kRunKeyLength = 20;

// Throws std::system_error when the random source cannot deliver.
std::string make_run_key();

// Compares without an early exit, so timing tells nothing about the key.
bool same_key(std::string_view a, std::string_view b);

}  // namespace kovaplan
