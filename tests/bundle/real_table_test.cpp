// The table packed from the interface build, as the host links it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>

#include "bundle/asset_request.h"
#include "bundle/asset_table.h"

namespace {

// Copies the string and lower-cases its ASCII letters. The cast to unsigned char keeps
// std::tolower defined for bytes above 0x7F.
std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Uses the table linked into the host, not the fixture. The origin, with or without a trailing
// slash, must yield the entry page with nothing logged. The doctype is checked case-insensitively,
// along with an element whose id is "root".
TEST(BundledAssets, RootServesTheEntryPage) {
  for (std::string_view url : {"kovaplan://localhost/", "kovaplan://localhost"}) {
    std::ostringstream log;
    const auto response = kovaplan::serve_asset(url, log);
    ASSERT_TRUE(response.has_value()) << url;
    EXPECT_EQ(response->content_type, "text/html");
    const std::string page = lowered(response->body);
    EXPECT_TRUE(page.starts_with("<!doctype html>")) << response->body.substr(0, 80);
    EXPECT_NE(page.find("id=\"root\""), std::string::npos);
    EXPECT_EQ(log.str(), "");
  }
}

// Every slot must be found again by its own key, at the same address, and must decompress to
// exactly its recorded size.
TEST(BundledAssets, EveryEntryDecodesToItsRecordedSize) {
  const kovaplan::AssetTable& table = kovaplan::bundled_assets();
  ASSERT_NE(table.find("/index.html"), nullptr);
  ASSERT_NE(table.find("/logo.png"), nullptr);
  for (const kovaplan::AssetEntry& entry : table.slots) {
    EXPECT_EQ(table.find(entry.key), &entry) << entry.key;
    const auto bytes = kovaplan::decompress(entry);
    ASSERT_TRUE(bytes.has_value()) << entry.key;
    EXPECT_EQ(bytes->size(), entry.size) << entry.key;
  }
}

// The log line shows that "database/PV.html" is probed first. With no such entry, the body served
// is the entry page itself.
TEST(BundledAssets, LogoAndRoutes) {
  std::ostringstream log;
  auto logo = kovaplan::serve_asset("kovaplan://localhost/logo.png", log);
  ASSERT_TRUE(logo.has_value());
  EXPECT_EQ(logo->content_type, "image/png");

  auto route = kovaplan::serve_asset("kovaplan://localhost/database/PV", log);
  ASSERT_TRUE(route.has_value());
  EXPECT_EQ(route->content_type, "text/html");
  EXPECT_EQ(route->body, kovaplan::bundled_assets().read("/index.html"));
  EXPECT_EQ(log.str(), "Asset `database/PV` not found; fallback to database/PV.html\n");
}

}  // namespace
