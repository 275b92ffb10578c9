// Requests for the bundle origin, answered from the fixture table.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bundle/asset_request.h"
#include "fixture_table.h"

namespace {

using kovaplan::serve_asset;
using kovaplan_test::fixture_assets;
using kovaplan_test::fixture_file;

constexpr const char* kXlsx = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
// Name of a fixture that holds PNG bytes under a ".jpeg" name, which is why the cases below expect
// "image/png" from sniffing.
const std::string kThaiPng = "\xE0\xB9\x89hg.jpeg";  // "/" + U+0E49 + "hg.jpeg" on disk

// The exact diagnostic for a miss. The name appears twice, and the fallback named is the name with
// ".html" appended, so an empty name logs "fallback to .html".
std::string fallback_line(std::string_view name) {
  return "Asset `" + std::string(name) + "` not found; fallback to " + std::string(name) + ".html\n";
}

// One request case; PrintTo below names it by its URL in test output.
struct RequestCase {
  std::string url;
  std::string file;          // fixture file whose bytes are the body
  std::string content_type;
  std::string log;           // the whole standard-error output of the request
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.url; }

class Request : public testing::TestWithParam<RequestCase> {};

// The body is compared with the file as it lies on disk, so stored values must decompress to the
// original bytes. The log is compared whole, so a stray or repeated line fails the case.
TEST_P(Request, ServesFileTypeAndDiagnostic) {
  const RequestCase& c = GetParam();
  std::ostringstream log;
  const auto response = serve_asset(fixture_assets(), c.url, log);
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->body, fixture_file(c.file));
  EXPECT_EQ(response->content_type, c.content_type);
  EXPECT_EQ(log.str(), c.log);
  // A download must tell a named file from a fallback page: every fallback writes its line.
  EXPECT_EQ(response->fallback, !c.log.empty());
}

// The bundle origin with no trailing slash, so cases can append a path, a query, or characters
// that turn it into another host.
const std::string O = std::string(kovaplan::kBundleOrigin);

// Query and fragment are cut before percent-decoding, so "%3F" becomes part of the name. The name
// drops one trailing slash and the key drops any extra one. Decoding happens once, and "..",
// letter case and nesting are kept literally. The type follows the requested name, which is why
// "missing.svg" gets the entry page as "image/svg+xml". URLs outside the origin get the entry page
// without a log line.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, Request,
    testing::Values(
        // The entry page, with no diagnostic.
        RequestCase{O, "index.html", "text/html", ""},
        RequestCase{O + "/", "index.html", "text/html", ""},
        RequestCase{O + "/index.html", "index.html", "text/html", ""},
        RequestCase{O + "?tab=1", "index.html", "text/html", ""},
        RequestCase{O + "#/logo.png", "index.html", "text/html", ""},
        // Client-side routes fall back to the entry page with one line.
        RequestCase{O + "/database/PV", "index.html", "text/html", fallback_line("database/PV")},
        RequestCase{O + "/tools/atlas/", "index.html", "text/html", fallback_line("tools/atlas")},
        // Query, fragment and one trailing slash do not change the file.
        RequestCase{O + "/logo.png", "logo.png", "image/png", ""},
        RequestCase{O + "/logo.png/", "logo.png", "image/png", ""},
        RequestCase{O + "/logo.png?v=2", "logo.png", "image/png", ""},
        RequestCase{O + "/logo.png#top", "logo.png", "image/png", ""},
        RequestCase{O + "/logo.png/?a=b#c?d", "logo.png", "image/png", ""},
        RequestCase{O + "/logo.png%2F", "logo.png", "image/png", ""},
        RequestCase{O + "/logo.png//", "logo.png", "image/png", ""},
        // Keys are exact: other case, "..", nested copies are not the logo.
        RequestCase{O + "/Logo.png", "index.html", "text/html", fallback_line("Logo.png")},
        RequestCase{O + "/assets/../logo.png", "index.html", "text/html", fallback_line("assets/../logo.png")},
        RequestCase{O + "/%2E%2E/logo.png", "index.html", "text/html", fallback_line("../logo.png")},
        RequestCase{O + "/database/logo.png", "index.html", "text/html", fallback_line("database/logo.png")},
        RequestCase{O + "/logo.png%3Fv=2", "index.html", "text/html", fallback_line("logo.png?v=2")},
        // Percent-encoded keys.
        RequestCase{O + "/GH.xlsx", "GH.xlsx", kXlsx, ""},
        RequestCase{O + "/GH%20copy.xlsx", "GH.xlsx", kXlsx, ""},
        RequestCase{O + "/GH copy.xlsx", "GH.xlsx", kXlsx, ""},
        RequestCase{O + "/%E0%B9%89hg.jpeg", kThaiPng, "image/png", ""},
        RequestCase{O + "/%e0%b9%89hg.jpeg", kThaiPng, "image/png", ""},
        RequestCase{O + "/" + kThaiPng, kThaiPng, "image/png", ""},
        RequestCase{O + "/%E0%B9%88hg.jpeg", "index.html", "text/html", fallback_line("\xE0\xB9\x88hg.jpeg")},
        RequestCase{O + "/hg.jpeg", "index.html", "text/html", fallback_line("hg.jpeg")},
        // Ill-formed UTF-8 after decoding becomes U+FFFD.
        RequestCase{O + "/%E0%B9hg.jpeg", "index.html", "text/html", fallback_line("\xEF\xBF\xBDhg.jpeg")},
        RequestCase{O + "/%FFx%C3", "index.html", "text/html", fallback_line("\xEF\xBF\xBDx\xEF\xBF\xBD")},
        // "%" without two hex digits stays as it is.
        RequestCase{O + "/%zz%4", "index.html", "text/html", fallback_line("%zz%4")},
        RequestCase{O + "/%", "index.html", "text/html", fallback_line("%")},
        // Separators: "\" splits, empty and "." segments go.
        RequestCase{O + "/assets\\app.js", "assets/app.js", "text/javascript", ""},
        RequestCase{O + "/assets%5Capp.js", "assets/app.js", "text/javascript", ""},
        RequestCase{O + "/./assets/./app.js", "assets/app.js", "text/javascript", ""},
        RequestCase{O + "//assets//app.js", "assets/app.js", "text/javascript", ""},
        RequestCase{O + "//", "index.html", "text/html", fallback_line("")},
        // The fallback chain: name.html, then name/index.html.
        RequestCase{O + "/about", "about.html", "text/html", fallback_line("about")},
        RequestCase{O + "/docs", "docs/index.html", "text/html", fallback_line("docs")},
        RequestCase{O + "/docs/", "docs/index.html", "text/html", fallback_line("docs")},
        RequestCase{O + "/docs/index.html", "docs/index.html", "text/html", ""},
        // Content type comes from the name asked for and the body served.
        RequestCase{O + "/assets/site.css", "assets/site.css", "text/css", ""},
        RequestCase{O + "/data/total.json", "data/total.json", "application/json", ""},
        RequestCase{O + "/vite.svg", "vite.svg", "image/svg+xml", ""},
        RequestCase{O + "/app/gh.apk", "app/gh.apk", "application/zip", ""},
        RequestCase{O + "/notes.txt", "notes.txt", "text/plain", ""},
        RequestCase{O + "/empty.txt", "empty.txt", "text/plain", ""},
        RequestCase{O + "/setup.sh", "setup.sh", "text/x-shellscript", ""},
        RequestCase{O + "/data/random.bin", "data/random.bin", "application/octet-stream", ""},
        RequestCase{O + "/missing.js", "index.html", "text/html", fallback_line("missing.js")},
        RequestCase{O + "/missing.svg", "index.html", "image/svg+xml", fallback_line("missing.svg")},
        // Other origins, including look-alike hosts, get the entry page.
        RequestCase{"https://example.com/logo.png", "index.html", "text/html", ""},
        RequestCase{O + "evil/logo.png", "index.html", "text/html", ""},
        RequestCase{O + ":8080/logo.png", "index.html", "text/html", ""},
        RequestCase{"KOVAPLAN://localhost/logo.png", "index.html", "text/html", ""},
        RequestCase{"", "index.html", "text/html", ""}));

// Bytes below 0x20, and 0x7F, are written as \xHH with upper-case hex. A decoded CR LF therefore
// cannot start a second, forged log line.
TEST(RequestLog, ControlBytesInTheNameStayOnOneLine) {
  const struct {
    std::string url;
    std::string line;
  } cases[] = {
      {O + "/a%0Ab", fallback_line("a\\x0Ab")},
      {O + "/%0D%0AAsset `x` not found", fallback_line("\\x0D\\x0AAsset `x` not found")},
      {O + "/nul%00", fallback_line("nul\\x00")},
      {O + "/del%7F", fallback_line("del\\x7F")},
  };
  for (const auto& c : cases) {
    std::ostringstream log;
    ASSERT_TRUE(serve_asset(fixture_assets(), c.url, log).has_value()) << c.url;
    EXPECT_EQ(log.str(), c.line) << c.url;
  }
}

// The name is "reports/yield" plus 39 copies of "-yield", 247 characters in all. The fixture holds
// a page under that name plus ".html", which must still be found. The second request adds a
// decoded newline, which matches no file and is logged escaped.
TEST(RequestLog, LongNamesKeepTheWholeLineAndTheHtmlFallback) {
  // Longer than the handler's stack text, so the line and the probed key spill over.
  std::string name = "reports/yield";
  for (int i = 1; i < 40; ++i) name += "-yield";
  std::ostringstream log;
  const auto response = serve_asset(fixture_assets(), O + "/" + name + "?v=1", log);
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->body, fixture_file(name + ".html"));
  EXPECT_EQ(response->content_type, "text/html");
  EXPECT_EQ(log.str(), fallback_line(name));

  std::ostringstream escaped;
  ASSERT_TRUE(serve_asset(fixture_assets(), O + "/" + name + "%0A", escaped).has_value());
  EXPECT_EQ(escaped.str(), fallback_line(name + "\\x0A"));
}

// The fixture page holds ill-formed UTF-8. Each bad sequence in the served body becomes U+FFFD (EF
// BF BD), the valid "é" (C3 A9) is kept, and a found page logs nothing.
TEST(RequestHtml, InvalidUtf8InAPageIsReplaced) {
  std::ostringstream log;
  const auto response = serve_asset(fixture_assets(), O + "/broken.html", log);
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->body,
            "<!doctype html><p>caf\xC3\xA9 \xEF\xBF\xBDt\xEF\xBF\xBD "
            "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD</p>\n");
  EXPECT_EQ(response->content_type, "text/html");
  EXPECT_EQ(log.str(), "");
}

TEST(RequestHtml, OnlyPagesAreRepaired) {
  // The same ill-formed bytes in a non-page file are served untouched.
  std::ostringstream log;
  const auto response = serve_asset(fixture_assets(), O + "/data/random.bin", log);
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->body, fixture_file("data/random.bin"));
}

// Writing into one response's body must not show in another response for the same key. Each
// response therefore holds its own bytes, not a view into the table or a shared buffer.
TEST(RequestBuffers, EveryResponseOwnsItsBody) {
  std::ostringstream log;
  auto first = serve_asset(fixture_assets(), O + "/logo.png", log);
  auto second = serve_asset(fixture_assets(), O + "/logo.png", log);
  ASSERT_TRUE(first && second);
  first->body[0] = 'X';
  EXPECT_EQ(second->body, fixture_file("logo.png"));
}

// requested_name takes the path after the origin and cuts query and fragment before
// percent-decoding, so "%41" in a query is ignored and "%2541" decodes once to "%41". It leaves
// "+" as is and drops one trailing slash only. An empty path, or any other origin (even a prefix
// of this one), gives "index.html", while "//" gives an empty name.
TEST(RequestName, FromUrl) {
  const struct {
    std::string url;
    std::string name;
  } cases[] = {
      {O, "index.html"},
      {O + "/", "index.html"},
      {O + "/database/PV", "database/PV"},
      {O + "/database/PV/", "database/PV"},
      {O + "/a//", "a/"},
      {O + "//", ""},
      {O + "/GH%20copy.xlsx?x=%41", "GH copy.xlsx"},
      {O + "/a#b?c", "a"},
      {O + "/a?b#c", "a"},
      {O + "/%2541", "%41"},
      {O + "/a+b", "a+b"},
      {"http://localhost/x", "index.html"},
      {"kovaplan://localhos", "index.html"},
  };
  for (const auto& c : cases) EXPECT_EQ(kovaplan::requested_name(c.url), c.name) << c.url;
}

// asset_key prefixes "/", treats "\" as a separator, and drops empty and "." segments. It keeps
// ".." and names with spaces as literal segments.
TEST(RequestName, KeyOfName) {
  const struct {
    std::string name;
    std::string key;
  } cases[] = {
      {"index.html", "/index.html"},
      {"", "/"},
      {"/", "/"},
      {".", "/"},
      {"./.", "/"},
      {"a/b", "/a/b"},
      {"a//b/", "/a/b"},
      {"a\\b\\\\c", "/a/b/c"},
      {"a/./b", "/a/b"},
      {"a/../b", "/a/../b"},
      {"..", "/.."},
      {"...", "/..."},
      {".hidden", "/.hidden"},
      {"a b/c d", "/a b/c d"},
  };
  for (const auto& c : cases) EXPECT_EQ(kovaplan::asset_key(c.name), c.key) << c.name;
}

}  // namespace
