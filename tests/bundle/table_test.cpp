// The fixture table as the bundle tool packs it, and damaged stored values.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bundle/asset_request.h"
#include "bundle/asset_table.h"
#include "fixture_table.h"

namespace {

using kovaplan::AssetEntry;
using kovaplan::AssetTable;
using kovaplan_test::fixture_assets;
using kovaplan_test::fixture_file;

// Lists the key each fixture file should have. That is its path relative to the fixture root in
// generic form, with "/" separators on every platform and a leading "/".
std::vector<std::string> fixture_keys() {
  std::vector<std::string> keys;
  const std::filesystem::path root = KOVAPLAN_BUNDLE_FIXTURE_DIR;
  for (const auto& item : std::filesystem::recursive_directory_iterator(root))
    if (item.is_regular_file()) keys.push_back("/" + item.path().lexically_relative(root).generic_string());
  return keys;
}

// Equal counts plus a hit for every file mean the table has no extra or missing entries. Each read
// must return the exact bytes on disk.
TEST(Table, HoldsEveryFileUnderItsExactKey) {
  const AssetTable& table = fixture_assets();
  const std::vector<std::string> keys = fixture_keys();
  ASSERT_EQ(table.slots.size(), keys.size());
  for (const std::string& key : keys) {
    const AssetEntry* entry = table.find(key);
    ASSERT_NE(entry, nullptr) << key;
    EXPECT_EQ(entry->key, key);
    const std::string raw = fixture_file(key.substr(1));
    EXPECT_EQ(entry->size, raw.size()) << key;
    EXPECT_EQ(table.read(key), raw) << key;
  }
}

// find compares keys byte for byte, with no case folding, no slash or percent normalisation and no
// leading "/" added. Only the exact stored spelling matches.
TEST(Table, LookupIsByteExact) {
  const AssetTable& table = fixture_assets();
  for (std::string_view key : {"", "/", "logo.png", "/LOGO.PNG", "/logo.pn", "/logo.png/", "/logo.pngx",
                               " /logo.png", "/assets/app.js/", "/assets//app.js", "/GH%20copy.xlsx",
                               "/\xE0\xB9\x88hg.jpeg", "/hg.jpeg"}) {
    EXPECT_EQ(table.find(key), nullptr) << key;
    EXPECT_FALSE(table.read(key).has_value()) << key;
  }
  // The length-10 view includes a trailing NUL byte, which must make this key differ from
  // "/logo.png".
  EXPECT_EQ(table.find(std::string_view("/logo.png\0", 10)), nullptr);
  ASSERT_NE(table.find("/\xE0\xB9\x89hg.jpeg"), nullptr);
  ASSERT_NE(table.find("/GH copy.xlsx"), nullptr);
}

// The two spreadsheets have the same bytes and point at one stored value. The set of start
// addresses is one short of the slot count, which shows this pair is the only sharing in the
// fixture.
TEST(Table, IdenticalFilesShareOneStoredValue) {
  const AssetTable& table = fixture_assets();
  const AssetEntry* original = table.find("/GH.xlsx");
  const AssetEntry* copy = table.find("/GH copy.xlsx");
  ASSERT_TRUE(original && copy);
  EXPECT_EQ(original->stored.data(), copy->stored.data());
  EXPECT_EQ(original->stored.size(), copy->stored.size());

  // Different files never share.
  std::set<const unsigned char*> starts;
  for (const AssetEntry& entry : table.slots) starts.insert(entry.stored.data());
  EXPECT_EQ(starts.size(), table.slots.size() - 1);
}

// With no entries even the entry page is missing, so serve_asset returns no value. It still logs
// the single miss for "index.html".
TEST(Table, EmptyTableFindsNothing) {
  const AssetTable empty{};
  EXPECT_EQ(empty.find("/index.html"), nullptr);
  std::ostringstream log;
  EXPECT_FALSE(kovaplan::serve_asset(empty, "kovaplan://localhost/", log).has_value());
  EXPECT_EQ(log.str(), "Asset `index.html` not found; fallback to index.html.html\n");
}

// A copy of the fixture table whose entry `key` has other stored bytes or
// another recorded size.
class DamagedTable {
 public:
  // Copies the fixture's slots so the shared fixture stays untouched. It then points the named
  // entry at stored_, which this object owns, and shifts that entry's recorded size by
  // size_change.
  DamagedTable(std::string_view key, std::vector<unsigned char> stored, std::ptrdiff_t size_change = 0)
      : slots_(fixture_assets().slots.begin(), fixture_assets().slots.end()), stored_(std::move(stored)) {
    for (AssetEntry& entry : slots_) {
      if (entry.key != key) continue;
      entry.stored = stored_;
      // The size is shifted in signed arithmetic so that a change of -1 works.
      entry.size = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(entry.size) + size_change);
    }
    // Reusing the fixture's bucket seeds and hash seed keeps every key in the slot it hashes to,
    // since the keys are unchanged.
    table_ = AssetTable{slots_, fixture_assets().bucket_seeds, fixture_assets().hash_seed};
  }
  const AssetTable& table() const { return table_; }

 private:
  std::vector<AssetEntry> slots_;
  std::vector<unsigned char> stored_;
  AssetTable table_;
};

std::vector<unsigned char> stored_of(std::string_view key) {
  const auto stored = fixture_assets().find(key)->stored;
  return {stored.begin(), stored.end()};
}

struct Damage {
  std::string what;
  std::vector<unsigned char> stored;
  std::ptrdiff_t size_change;
};

// Six kinds of damage for one entry. A size_change of -1 lowers the recorded size, so the intact
// stream decodes to more bytes than recorded; +1 makes it decode to fewer.
std::vector<Damage> damages_of(std::string_view key) {
  std::vector<Damage> d;
  const std::vector<unsigned char> good = stored_of(key);
  auto truncated = good;
  truncated.resize(good.size() / 2);
  auto trailing = good;
  trailing.push_back(0);
  d.push_back({"truncated", truncated, 0});
  d.push_back({"empty", {}, 0});
  d.push_back({"not brotli", {'<', 'h', 't', 'm', 'l', '>'}, 0});
  d.push_back({"bytes after the stream", trailing, 0});
  d.push_back({"longer than recorded", good, -1});
  d.push_back({"shorter than recorded", good, +1});
  return d;
}

// For every kind of damage, read must fail and serve_asset treats the entry as absent. "/about"
// then falls through to the entry page, and "/about.html" probes the missing "about.html.html".
TEST(DamagedValue, CountsAsAMissAndFallsBack) {
  for (const Damage& damage : damages_of("/about.html")) {
    SCOPED_TRACE(damage.what);
    const DamagedTable damaged("/about.html", damage.stored, damage.size_change);
    EXPECT_FALSE(damaged.table().read("/about.html").has_value());

    // "/about" misses, "/about.html" is damaged, so the entry page is served.
    std::ostringstream log;
    auto response = kovaplan::serve_asset(damaged.table(), "kovaplan://localhost/about", log);
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->body, fixture_file("index.html"));
    EXPECT_EQ(log.str(), "Asset `about` not found; fallback to about.html\n");

    // Asked for directly, the damaged page is a miss of step a.
    std::ostringstream direct_log;
    response = kovaplan::serve_asset(damaged.table(), "kovaplan://localhost/about.html", direct_log);
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->body, fixture_file("index.html"));
    EXPECT_EQ(direct_log.str(), "Asset `about.html` not found; fallback to about.html.html\n");
  }
}

// With the entry page damaged, a miss has nothing to fall back on, so no response is given. Intact
// entries are still served.
TEST(DamagedValue, NoEntryPageMeansNoResponse) {
  for (const Damage& damage : damages_of("/index.html")) {
    SCOPED_TRACE(damage.what);
    const DamagedTable damaged("/index.html", damage.stored, damage.size_change);
    std::ostringstream log;
    EXPECT_FALSE(kovaplan::serve_asset(damaged.table(), "kovaplan://localhost/", log).has_value());
    EXPECT_EQ(log.str(), "Asset `index.html` not found; fallback to index.html.html\n");
    // Files other than the entry page are still served.
    EXPECT_TRUE(kovaplan::serve_asset(damaged.table(), "kovaplan://localhost/logo.png", log).has_value());
  }
}

TEST(Decompress, StreamsValuesLargerThanItsBuffers) {
  // 20,000 incompressible bytes: several 4 KiB input and output rounds.
  const AssetEntry* entry = fixture_assets().find("/data/random.bin");
  ASSERT_NE(entry, nullptr);
  ASSERT_GT(entry->stored.size(), 4 * 4096u);
  // decompress's result is compared with the disk file, so every round's output must be kept, in
  // order.
  EXPECT_EQ(kovaplan::decompress(*entry), fixture_file("data/random.bin"));
}

}  // namespace
