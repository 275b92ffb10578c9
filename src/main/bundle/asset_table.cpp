/*
 * Looks up bundled entries by hashing the key to a bucket, using that bucket's seed to pick one
 * slot, and confirming that slot's key; read adds decompression on top of find.
 */
#include "bundle/asset_table.h"

#include "bundle/asset_hash.h"

namespace kovaplan {

const AssetEntry* AssetTable::find(std::string_view key) const noexcept {
  if (slots.empty() || bucket_seeds.empty()) return nullptr;
  const std::uint64_t h = asset_hash::of_key(key, hash_seed);
  const std::uint32_t seed = bucket_seeds[asset_hash::bucket(h, bucket_seeds.size())];
  const AssetEntry& entry = slots[asset_hash::slot(h, seed, slots.size())];
  // Every key lands on some slot, so this comparison is what rejects absent keys.
  return entry.key == key ? &entry : nullptr;
}

std::optional<std::string> AssetTable::read(std::string_view key) const {
  const AssetEntry* entry = find(key);
  if (!entry) return std::nullopt;
  return decompress(*entry);
}

}  // namespace kovaplan
