// Stored values as the files' own bytes: the Windows build's tables, since
// mingw-w64 has no Brotli library (the bundle tool packs them with --identity).
#include "bundle/asset_table.h"

namespace kovaplan {

std::optional<std::string> decompress(const AssetEntry& entry) {
  if (entry.stored.size() != entry.size) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(entry.stored.data()), entry.stored.size());
}

}  // namespace kovaplan
