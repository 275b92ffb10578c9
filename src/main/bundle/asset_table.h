#pragma once
// The compiled-in interface files: an immutable map from absolute URL path to
// one Brotli stream, laid out by the bundle tool as a minimal perfect hash.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kovaplan {

struct AssetEntry {
  std::string_view key;                   // "/assets/index-….js", byte-exact
  std::span<const unsigned char> stored;  // one Brotli stream, may be shared
  std::size_t size;                       // decompressed size
};

struct AssetTable {
  // One slot per entry, placed where the key hashes with its bucket's seed.
  std::span<const AssetEntry> slots;
  std::span<const std::uint32_t> bucket_seeds;
  std::uint64_t hash_seed;

  // Constant time, no allocation; nullptr when no entry has exactly this key.
  const AssetEntry* find(std::string_view key) const noexcept;

  // The decompressed bytes of `key`, or nothing when it is absent or its
  // stored value does not decode to exactly its recorded size.
  std::optional<std::string> read(std::string_view key) const;
};

// Streams the entry's value through 4 KiB buffers into a fresh string whose
// first capacity is the stored size (grown once, to the recorded size, when
// the output outgrows it). Nothing when the value is damaged.
std::optional<std::string> decompress(const AssetEntry& entry);

// The table generated from the interface build.
const AssetTable& bundled_assets() noexcept;

}  // namespace kovaplan
