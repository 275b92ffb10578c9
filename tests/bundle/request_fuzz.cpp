// libFuzzer target: arbitrary URLs through the request handler, and arbitrary
// bytes as keys, bodies, pages and stored values.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "bundle/asset_request.h"
#include "bundle/asset_table.h"
#include "bundle/content_type.h"
#include "bundle/utf8.h"
#include "fixture_table.h"

namespace {
// Aborts on a failed property so that libFuzzer reports a crash. Unlike assert, it stays active
// under NDEBUG.
void check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const kovaplan::AssetTable& table = kovaplan_test::fixture_assets();

  // A leading 0x01 makes the rest the whole URL; otherwise it follows the origin.
  const std::string url = (!input.empty() && input[0] == '\x01')
                              ? std::string(input.substr(1))
                              : std::string(kovaplan::kBundleOrigin) + std::string(input);
  std::ostringstream log;
  const auto response = kovaplan::serve_asset(table, url, log);
  // Every URL must yield a response with a type, since the fixture holds the entry page. The log
  // must be empty or exactly one newline-terminated line, even when the name holds control bytes.
  check(response.has_value() && !response->content_type.empty());
  const std::string line = log.str();
  check(line.empty() || (std::count(line.begin(), line.end(), '\n') == 1 && line.back() == '\n'));

  // The derived name must be valid UTF-8. Its key must start with "/" and come back unchanged from
  // a second asset_key.
  const std::string name = kovaplan::requested_name(url);
  check(kovaplan::utf8::first_invalid(name) == name.size());
  const std::string key = kovaplan::asset_key(name);
  check(key.starts_with('/') && kovaplan::asset_key(key) == key);

  (void)table.find(input);
  (void)kovaplan::content_type_for(input, input);

  const std::string repaired = kovaplan::utf8::repaired(input);
  check(kovaplan::utf8::first_invalid(repaired) == repaired.size());
  check(kovaplan::utf8::repaired(repaired) == repaired);

  // Uses the raw input as stored bytes with a recorded size of 65,536. decompress may fail, but
  // any value it returns must have exactly that size.
  const kovaplan::AssetEntry entry{"/fuzz", {data, size}, std::size_t{1} << 16};
  const auto decoded = kovaplan::decompress(entry);
  check(!decoded || decoded->size() == entry.size);
  return 0;
}
