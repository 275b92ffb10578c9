/*
 * Serves requests from the compiled-in table through the overload that takes a table.
 */
#include "bundle/asset_request.h"
#include "bundle/asset_table.h"

namespace kovaplan {

std::optional<AssetResponse> serve_asset(std::string_view url, std::ostream& log) {
  return serve_asset(bundled_assets(), url, log);
}

}  // namespace kovaplan
