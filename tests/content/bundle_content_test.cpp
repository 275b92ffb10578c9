// The files Kovaplan ships in its bundle, requested through the real handler
// and the table packed from the interface build.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "bundle/asset_table.h"
#include "test_files.h"

namespace {

using kovaplan_test::kXlsxType;
using kovaplan_test::png_header;
using kovaplan_test::public_file;
using kovaplan_test::serve;

// The same key twice: kThaiKey holds the decoded UTF-8 bytes, and kThaiPath holds those bytes
// percent-encoded, as encode_path would produce them.
constexpr std::string_view kThaiKey = "/\xE0\xB9\x89hg.jpeg";
constexpr std::string_view kThaiPath = "/%E0%B9%89hg.jpeg";

struct PublicFile {
  std::string_view path;  // as requested (percent-encoded)
  std::string_view file;  // under ui/public
  std::string_view type;
  std::size_t size;       // 0: whatever the committed picture weighs
  // width and height are only checked when color_type is nonzero.
  std::uint32_t width, height;
  int color_type;         // PNG colour type; 0 for no picture
};

// Keys are listed as requested. The space in "GH copy.xlsx" travels as %20, and the .jpeg file is
// expected to be served as image/png.
const PublicFile kPublicFiles[] = {
    {"/logo.png", "logo.png", "image/png", 0, 415, 415, 6},
    {"/app/gh.apk", "app/gh.apk", "application/zip", 1743561, 0, 0, 0},
    {"/data/total04.json", "data/total04.json", "application/json", 13298, 0, 0, 0},
    {"/GH.xlsx", "GH.xlsx", kXlsxType, 664202, 0, 0, 0},
    {"/GH%20copy.xlsx", "GH copy.xlsx", kXlsxType, 664202, 0, 0, 0},
    {"/image.png", "image.png", "image/png", 0, 1920, 1080, 2},
    {"/ggg.png", "ggg.png", "image/png", 0, 2143, 1633, 6},
    {"/nu.png", "nu.png", "image/png", 0, 2143, 1633, 6},
    {"/nuu.png", "nuu.png", "image/png", 0, 2191, 1679, 6},
    {"/un.png", "un.png", "image/png", 0, 2191, 1679, 6},
    {"/yooo.png", "yooo.png", "image/png", 0, 2191, 1679, 6},
    {"/hg.png", "hg.png", "image/png", 0, 1280, 982, 6},
    {"/gh.png", "gh.png", "image/png", 0, 895, 771, 6},
    {"/ghhh.png", "ghhh.png", "image/png", 0, 862, 661, 6},
    {kThaiPath, "\xE0\xB9\x89hg.jpeg", "image/png", 0, 1600, 1227, 6},
    {"/vite.svg", "vite.svg", "image/svg+xml", 1497, 0, 0, 0},
};

// For each listed file, the served bytes must equal the committed file under ui/public. An empty
// log shows an exact key hit rather than the fallback.
TEST(BundleContent, EachPublicFileIsServedWithItsTypeSizeAndPicture) {
  for (const PublicFile& f : kPublicFiles) {
    SCOPED_TRACE(std::string(f.path));
    const std::string committed = public_file(f.file);
    const auto served = serve(f.path);
    EXPECT_EQ(served.response.content_type, f.type);
    EXPECT_EQ(served.log, "") << "an exact key must hit without the fallback line";
    if (f.size) {
      EXPECT_EQ(served.response.body.size(), f.size);
    }
    // Comparing with == inside EXPECT_TRUE makes a failure print only the two sizes instead of
    // both bodies, which can be megabytes long.
    EXPECT_TRUE(served.response.body == committed) << "served " << served.response.body.size() << " bytes, committed "
                                                   << committed.size();
    if (f.color_type) {
      // The picture checks run only for entries with a colour type. Each must carry a valid IHDR
      // with the listed width, height and 8-bit depth.
      const auto png = png_header(served.response.body);
      ASSERT_TRUE(png.has_value());
      EXPECT_EQ(png->width, f.width);
      EXPECT_EQ(png->height, f.height);
      EXPECT_EQ(png->bit_depth, 8);
      EXPECT_EQ(png->color_type, f.color_type) << "2 is RGB, 6 is RGBA";
    }
  }
}

// Percent-encodes a key the way the web view sends it.
std::string encode_path(std::string_view key) {
  // Keeps letters, digits and / - _ . ~ and writes every other byte as %XX in upper-case hex. A
  // space becomes %20, so "/GH copy.xlsx" matches the listed "/GH%20copy.xlsx". Iterating as
  // unsigned char keeps bytes at or above 0x80 valid for isalnum and for the hex index.
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : key) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// A key listed in kPublicFiles takes its listed type, matched either by encoded path or by raw
// file name. Anything else is typed by extension. An unknown extension yields "?", which no served
// type equals, so an unexpected kind of file fails the comparison.
std::string expected_type(std::string_view key) {
  const std::string k(key);
  for (const PublicFile& f : kPublicFiles)
    if (encode_path(key) == f.path || k == "/" + std::string(f.file)) return std::string(f.type);
  if (k.ends_with(".html")) return "text/html";
  if (k.ends_with(".js")) return "text/javascript";
  if (k.ends_with(".css")) return "text/css";
  if (k.ends_with(".txt")) return "text/plain";
  return "?";
}

TEST(BundleContent, EveryKeyOfTheTableServesTheDistFileItWasPackedFrom) {
  const kovaplan::AssetTable& table = kovaplan::bundled_assets();
  std::set<std::string> keys;
  // The set of table keys must be exactly the set of regular files under the dist directory, each
  // written as "/" plus its generic relative path.
  for (const kovaplan::AssetEntry& entry : table.slots) keys.emplace(entry.key);

  std::set<std::string> dist_files;
  const std::filesystem::path dist(KOVAPLAN_DIST_DIR);
  for (const auto& item : std::filesystem::recursive_directory_iterator(dist))
    if (item.is_regular_file()) dist_files.insert("/" + item.path().lexically_relative(dist).generic_string());
  EXPECT_EQ(keys, dist_files);

  for (const PublicFile& f : kPublicFiles) EXPECT_TRUE(keys.count("/" + std::string(f.file))) << f.file;
  EXPECT_TRUE(keys.count("/index.html"));
  // The interface build must yield at least one script but exactly one stylesheet under /assets/.
  EXPECT_GE(std::count_if(keys.begin(), keys.end(), [](const std::string& k) { return k.starts_with("/assets/") && k.ends_with(".js"); }), 1);
  EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](const std::string& k) { return k.starts_with("/assets/") && k.ends_with(".css"); }), 1);

  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    // Every key is requested in encoded form and must hit without a log line.
    const auto served = serve(encode_path(key));
    EXPECT_EQ(served.log, "");
    EXPECT_EQ(served.response.content_type, expected_type(key));
    // substr(1) drops the leading slash. Otherwise dist / key would see an absolute path and
    // discard dist.
    const std::string on_disk = kovaplan_test::read_file((dist / key.substr(1)).string());
    EXPECT_EQ(served.response.body.size(), on_disk.size());
    EXPECT_TRUE(served.response.body == on_disk);
  }
}

TEST(BundleContent, WorkbookCopyIsTheSameFileStoredOnce) {
  const auto original = serve("/GH.xlsx");
  const auto copy = serve("/GH%20copy.xlsx");
  EXPECT_EQ(copy.response.content_type, kXlsxType);
  EXPECT_TRUE(copy.response.body == original.response.body);

  const kovaplan::AssetTable& table = kovaplan::bundled_assets();
  const auto* a = table.find("/GH.xlsx");
  const auto* b = table.find("/GH copy.xlsx");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Equal data pointers, not just equal contents, show the two keys share one stored value.
  EXPECT_EQ(a->stored.data(), b->stored.data()) << "both keys point at one stored value";
  EXPECT_EQ(a->stored.size(), b->stored.size());
}

TEST(BundleContent, ThaiKeyIsReachedOnlyByItsExactDecodedPath) {
  const std::string index = kovaplan::bundled_assets().read("/index.html").value();
  const std::string picture = public_file("\xE0\xB9\x89hg.jpeg");
  struct Case {
    std::string path;
    bool hits;
  };
  // A request hits only when its percent-decoded path, minus query and fragment, equals the key's
  // bytes exactly. Every miss must fall back to index.html and write a log line.
  const std::vector<Case> cases = {
      {std::string(kThaiPath), true},
      {"/%e0%b9%89hg.jpeg", true},                 // hex digits in lower case decode alike
      {std::string(kThaiKey), true},               // the bytes themselves, already decoded
      {std::string(kThaiPath) + "?v=2#top", true}, // query and fragment are ignored
      {"/hg.jpeg", false},                         // without the tone mark
      {"/%E0%B9%88hg.jpeg", false},                // U+0E48, a different tone mark
      {"/%E0%B9hg.jpeg", false},                   // truncated sequence becomes U+FFFD
      {"/%E0%B9%89HG.jpeg", false},                // case matters
      {"/%E0%B9%89hg.jpg", false},
      {"/%E0%B9%89hg.png", false},
      {"/%E0%B9%89hg.jpeg.png", false},
      {"/images/%E0%B9%89hg.jpeg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto served = serve(c.path);
    if (c.hits) {
      EXPECT_EQ(served.response.content_type, "image/png") << "a PNG despite the .jpeg name";
      EXPECT_TRUE(served.response.body == picture);
      const auto png = png_header(served.response.body);
      ASSERT_TRUE(png.has_value());
      EXPECT_EQ(png->width, 1600u);
      EXPECT_EQ(png->height, 1227u);
      EXPECT_EQ(served.log, "");
    } else {
      EXPECT_EQ(served.response.content_type, "text/html");
      EXPECT_TRUE(served.response.body == index) << "a miss ends at the entry page";
      EXPECT_NE(served.log, "");
    }
  }
}

TEST(BundleContent, TemplateIconHasItsViewBoxAndDrawnSize) {
  const auto served = serve("/vite.svg");
  const std::string& svg = served.response.body;
  EXPECT_TRUE(svg.starts_with("<svg ")) << svg.substr(0, 40);
  EXPECT_NE(svg.find("viewBox=\"0 0 256 257\""), std::string::npos);
  EXPECT_NE(svg.find("width=\"31.88\""), std::string::npos);
  EXPECT_NE(svg.find("height=\"32\""), std::string::npos);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

TEST(BundleContent, LedReadingsHaveTheDescribedShape) {
  // The file holds 134 rows: 130 hourly rows in order, then 4 late rows. Nulls may appear only in
  // those late rows and never for led3.
  const auto served = serve("/data/total04.json");
  EXPECT_EQ(served.response.content_type, "application/json");
  const auto rows = nlohmann::json::parse(served.response.body);
  ASSERT_TRUE(rows.is_array());
  ASSERT_EQ(rows.size(), 134u);

  const std::regex hour("^2024-04-[0-9]{2}T[0-9]{2}:00:00$", std::regex::extended);
  double max = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    SCOPED_TRACE(i);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r.size(), 4u);
    ASSERT_TRUE(r.contains("time") && r["time"].is_string());
    EXPECT_TRUE(std::regex_match(r["time"].get<std::string>(), hour)) << r["time"];
    for (const char* key : {"led1", "led2", "led3"}) {
      ASSERT_TRUE(r.contains(key)) << key;
      const auto& v = r[key];
      if (v.is_null()) {
        EXPECT_GE(i, 130u) << key << " is null only in the late rows";
        EXPECT_NE(std::string(key), "led3");
        continue;
      }
      ASSERT_TRUE(v.is_number()) << key;
      EXPECT_GE(v.get<double>(), 0.0);
      EXPECT_LE(v.get<double>(), 1942.13);
      max = std::max(max, v.get<double>());
    }
  }
  // 1942.13 must be both the upper bound and a value that actually occurs.
  EXPECT_DOUBLE_EQ(max, 1942.13);

  // Every number as written has at most two decimals.
  const std::regex number(R"("led[123]": ([0-9.]+))");
  const std::string& text = served.response.body;
  int numbers = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it, ++numbers) {
    const std::string n = (*it)[1];
    const auto dot = n.find('.');
    if (dot != std::string::npos) {
      EXPECT_LE(n.size() - dot - 1, 2u) << n;
    }
  }
  EXPECT_EQ(numbers, 130 * 3 + 4);

  // 130 hourly rows with gaps, in order; then four late rows, out of order, with null LED1 and LED2.
  EXPECT_EQ(rows[0]["time"], "2024-04-01T17:00:00");
  EXPECT_EQ(rows[129]["time"], "2024-04-22T00:00:00");
  // Plain string comparison orders these timestamps correctly because they all share one
  // fixed-width format.
  for (std::size_t i = 1; i < 130; ++i) EXPECT_LT(rows[i - 1]["time"].get<std::string>(), rows[i]["time"].get<std::string>());
  std::set<std::string> late;
  bool out_of_order = false;
  for (std::size_t i = 130; i < 134; ++i) {
    late.insert(rows[i]["time"].get<std::string>());
    EXPECT_TRUE(rows[i]["led1"].is_null());
    EXPECT_TRUE(rows[i]["led2"].is_null());
    EXPECT_TRUE(rows[i]["led3"].is_number());
    if (i > 130 && rows[i]["time"].get<std::string>() < rows[i - 1]["time"].get<std::string>()) out_of_order = true;
  }
  EXPECT_EQ(late, (std::set<std::string>{"2024-04-05T10:00:00", "2024-04-05T11:00:00", "2024-04-05T12:00:00",
                                          "2024-04-05T13:00:00"}));
  EXPECT_TRUE(out_of_order);
  // None of the late hours may repeat an hour from the first 130 rows.
  for (std::size_t i = 0; i < 130; ++i) EXPECT_EQ(late.count(rows[i]["time"].get<std::string>()), 0u) << "late hours fill gaps";
}

}  // namespace
