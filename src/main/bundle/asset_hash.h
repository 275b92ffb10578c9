#pragma once
// Hash shared by the bundle tool (which searches the per-bucket seeds at build
// time) and the lookup: both sides must agree bit for bit.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kovaplan::asset_hash {

constexpr std::uint64_t mix(std::uint64_t x) noexcept {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

// Little-endian value of the n (at most 8) bytes of `s` from `i`; compilers
// turn the full-word case into one load.
constexpr std::uint64_t word_at(std::string_view s, std::size_t i, std::size_t n) noexcept {
  std::uint64_t w = 0;
  for (std::size_t k = 0; k < n; ++k) w |= std::uint64_t{static_cast<unsigned char>(s[i + k])} << (8 * k);
  return w;
}

// Eight bytes per step: every fallback request hashes four keys, and the
// byte-at-a-time chain of multiplications was most of a lookup.
constexpr std::uint64_t of_key(std::string_view key, std::uint64_t table_seed) noexcept {
  std::uint64_t h = table_seed ^ (key.size() * 0x9e3779b97f4a7c15ULL);
  std::size_t i = 0;
  for (; i + 8 <= key.size(); i += 8) {
    h = (h ^ word_at(key, i, 8)) * 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 31;
  }
  h ^= word_at(key, i, key.size() - i);
  return mix(h);
}

// Maps a hash onto [0, n) by multiplication: no division on the lookup path.
constexpr std::size_t reduce(std::uint64_t h, std::size_t n) noexcept {
  return static_cast<std::size_t>((static_cast<unsigned __int128>(h) * n) >> 64);
}

constexpr std::size_t bucket(std::uint64_t h, std::size_t bucket_count) noexcept {
  return reduce(h, bucket_count);
}

constexpr std::size_t slot(std::uint64_t h, std::uint32_t bucket_seed, std::size_t slot_count) noexcept {
  return reduce(mix(h + (bucket_seed + 1) * 0x9e3779b97f4a7c15ULL), slot_count);
}

}  // namespace kovaplan::asset_hash
