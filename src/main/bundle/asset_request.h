#pragma once
// Turning a request of the web view for the bundle origin into a response.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace kovaplan {

struct AssetTable;

// Scheme and origin under which the web view loads the bundle.
inline constexpr std::string_view kBundleScheme = "kovaplan";
inline constexpr std::string_view kBundleOrigin = "kovaplan://localhost";

struct AssetResponse {
  std::string content_type;  // "Content-Type"
  std::string body;          // decompressed bytes, a fresh buffer per request
  bool fallback = false;     // the URL names no file; a fallback page answered
  // Status is always 200 and "Access-Control-Allow-Origin" is kBundleOrigin.
};

// Takes the request's full URL. Writes the single fallback diagnostic line to
// `log`. Returns nothing only when even the entry page cannot be served.
std::optional<AssetResponse> serve_asset(std::string_view url, std::ostream& log);

// The same against another table (tests, benchmarks).
std::optional<AssetResponse> serve_asset(const AssetTable& table, std::string_view url, std::ostream& log);

// The file name a URL asks for: query and fragment cut, the path under the
// origin with one trailing "/" dropped, percent-decoded (ill-formed UTF-8
// becomes U+FFFD), without its leading "/"; "index.html" for the root.
std::string requested_name(std::string_view url);

// The table key of a name: segments split at "/" and "\", empty and "."
// segments dropped (".." kept), joined behind one leading "/".
std::string asset_key(std::string_view name);

}  // namespace kovaplan
