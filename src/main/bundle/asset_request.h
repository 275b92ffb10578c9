#pragma once
// Turning a request of the web view for the bundle origin into a response.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace kovaplan {

// Scheme and origin under which the web view loads the bundle.
inline constexpr std::string_view kBundleScheme = "kovaplan";
inline constexpr std::string_view kBundleOrigin = "kovaplan://localhost";

struct AssetResponse {
  std::string content_type;  // "Content-Type"
  std::string body;          // decompressed bytes, a fresh buffer per request
  // Status is always 200 and "Access-Control-Allow-Origin" is kBundleOrigin.
};

// Takes the request's full URL. Writes the single fallback diagnostic line to
// `log`. Returns nothing only when even the entry page cannot be served.
std::optional<AssetResponse> serve_asset(std::string_view url, std::ostream& log);

}  // namespace kovaplan
