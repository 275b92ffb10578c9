// The bundle tool run as the build runs it, on small directories made here.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Result of one tool run: status is the exit code, or -1 when the process did not exit normally,
// and out and err hold what it wrote to stdout and stderr.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// Reads a whole file as raw bytes. A file that cannot be opened inserts nothing, so the result is
// an empty string.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return std::move(s).str();
}

// Creates the parent directories first so nested names like deep/er/b.json can be written. Binary
// mode writes the bytes exactly as given, with no newline translation.
void spit(const fs::path& path, std::string_view content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

// Single-quotes a word for the POSIX shell. Each ' becomes '\'' (close, escaped quote, reopen), so
// it's turns into 'it'\''s'. Spaces in names such as "copy of a.txt" then stay inside one
// argument.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class Tool : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/kovaplan-bundle-tool-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs the tool through the shell, sending stdout and stderr to files under root_, then reads
  // both back. Each call overwrites the previous run's capture files. A run ended by a signal
  // fails WIFEXITED and is reported as status -1.
  ToolRun run(const std::string& args) {
    const fs::path out = root_ / "stdout", err = root_ / "stderr";
    const std::string command =
        quoted(KOVAPLAN_BUNDLE_TOOL) + " " + args + " >" + quoted(out) + " 2>" + quoted(err);
    const int status = std::system(command.c_str());
    return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
  }

  // Arguments shared by most cases, with the table source and blob written under root_/out. The
  // extra text is appended last, so cases can add flags after --function.
  std::string packing(const fs::path& dist, const std::string& extra = "") {
    return "--dist " + quoted(dist) + " --cpp " + quoted(root_ / "out/table.cpp") + " --blob " +
           quoted(root_ / "out/table.bin") + " --function demo::table " + extra;
  }

  fs::path root_;
};

TEST_F(Tool, RefusesWhatCannotBecomeABundle) {
  // no-entry is an existing directory holding only logo.png, so it passes the directory check but
  // lacks index.html.
  spit(root_ / "no-entry/logo.png", "png");
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {packing(root_ / "missing"), "is not a directory"},
      {packing(root_ / "no-entry"), "has no index.html"},
      {"--dist " + quoted(root_), "--dist and --cpp are required"},
      {packing(root_ / "no-entry") + " --function table", "needs a namespace"},
      {packing(root_ / "no-entry") + " --level 9", "unknown argument --level"},
      {packing(root_ / "no-entry") + " --cache", "missing value after --cache"},
  };
  for (const auto& c : cases) {
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_TRUE(r.err.starts_with("kovaplan_bundle_tool: error: ")) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Checked after every case: no failing run may leave a generated table source behind.
    EXPECT_FALSE(fs::exists(root_ / "out/table.cpp"));
  }
}

TEST_F(Tool, ReportsEveryEntryAndSharesIdenticalFiles) {
  const fs::path dist = root_ / "dist";
  spit(dist / "index.html", "<!doctype html><title>t</title>");
  // a.txt and "copy of a.txt" have identical contents, so five entries should give four stored
  // values. The total 10,039 is 31 (index.html) + 5,000 + 5,000 + 7 + 1.
  spit(dist / "a.txt", std::string(5000, 'a'));
  spit(dist / "copy of a.txt", std::string(5000, 'a'));
  spit(dist / "deep/er/b.json", "[1,2,3]");
  // The name contains a literal backslash. It still counts among the five entries, but the tool
  // must warn about it on stderr.
  spit(dist / "odd\\name", "x");

  const ToolRun r = run(packing(dist));
  ASSERT_EQ(r.status, 0) << r.err;
  // Sizes are right-aligned in a 13-character field with thousands separators, followed by two
  // spaces and the key. For example, 5,000 gets 8 leading spaces and 7 gets 12.
  for (const char* line : {"        5,000  /a.txt\n", "        5,000  /copy of a.txt  (same stored bytes as /a.txt)\n",
                           "            7  /deep/er/b.json\n", "           31  /index.html\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_NE(r.out.find("5 entries, 4 stored values: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("bytes of distinct files (10,039 in all entries)"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "kovaplan_bundle_tool: warning: no request can reach /odd\\name\n");

  const std::string source = slurp(root_ / "out/table.cpp");
  EXPECT_NE(source.find("namespace demo {"), std::string::npos);
  EXPECT_NE(source.find("const kovaplan::AssetTable& table() noexcept"), std::string::npos);
  EXPECT_NE(source.find(".incbin"), std::string::npos);
  EXPECT_NE(source.find("\"/copy of a.txt\"sv"), std::string::npos);
}

TEST_F(Tool, CachedStreamsGiveTheSameOutputAndBadOnesAreRedone) {
  const fs::path dist = root_ / "dist", cache = root_ / "cache";
  spit(dist / "index.html", "<!doctype html><p>cached</p>");
  spit(dist / "data.csv", "a,b\n1,2\n");
  const std::string args = packing(dist, "--cache " + quoted(cache));

  // The first run fills the cache with one stream per distinct file, hence two entries.
  ASSERT_EQ(run(args).status, 0);
  const std::string source = slurp(root_ / "out/table.cpp"), blob = slurp(root_ / "out/table.bin");
  ASSERT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 2);

  // A damaged cached stream is not trusted; a stale one is removed.
  for (const auto& item : fs::directory_iterator(cache)) spit(item.path(), "not brotli");
  spit(cache / "0000000000000000-1.br", "stale");
  // The second run must rebuild the garbled streams and drop the unknown one. Its output must
  // still match the first run byte for byte, and the cache must end with two entries again.
  ASSERT_EQ(run(args).status, 0);
  EXPECT_EQ(slurp(root_ / "out/table.cpp"), source);
  EXPECT_EQ(slurp(root_ / "out/table.bin"), blob);
  EXPECT_FALSE(fs::exists(cache / "0000000000000000-1.br"));
  EXPECT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 2);
}

// The Windows build's form: each file's own bytes, in a COFF read-only
// section, with an empty file still at an address of its own.
TEST_F(Tool, IdentityCoffTablesHoldTheFilesThemselves) {
  const fs::path dist = root_ / "dist";
  spit(dist / "index.html", "<!doctype html><p>win</p>");
  spit(dist / "empty.txt", "");
  spit(dist / "z.txt", "zz");
  ASSERT_EQ(run(packing(dist, "--identity --coff")).status, 0);
  // The explicit length 28 is needed because the literal starts with a NUL, which would otherwise
  // end it. 28 = 1 + 25 (index.html) + 2 (z.txt), in the names' order empty.txt, index.html,
  // z.txt.
  EXPECT_EQ(slurp(root_ / "out/table.bin"), std::string("\0<!doctype html><p>win</p>zz", 28));
  const std::string source = slurp(root_ / "out/table.cpp");
  // The backslashes match quotes escaped inside a string literal of the generated source. The next
  // two checks require that no ELF-only directives appear.
  EXPECT_NE(source.find(".section .rdata$demo_table_blob,\\\"dr\\\""), std::string::npos) << source;
  EXPECT_EQ(source.find(".type"), std::string::npos);
  EXPECT_EQ(source.find(".hidden"), std::string::npos);
}

}  // namespace
