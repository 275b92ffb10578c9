/*
 * Checks two download-name helpers. safe_download_name turns a name a page suggests into one
 * byte-bounded UTF-8 name, with no path separators, no reserved device stems, no control or
 * bidirectional marks, and no leading dots. free_download_path returns the first name in a folder
 * that the caller's predicate does not report as taken, numbering it before the last extension.
 * The table and the length tests fix these rules case by case. The numbered cases show that the
 * number is kept whole while the base is shortened to stay within kDownloadNameMax.
 */
#include "core/download_name.h"

#include <gtest/gtest.h>

#include <set>

namespace kovaplan {
namespace {

// Slashes, backslashes and : * ? " < > | become '_'. Leading dots and spaces are dropped, so
// "../x/y" becomes "_x_y", and a name that ends up empty becomes "download". Controls, C1 controls
// and bidirectional marks are removed. Each invalid byte becomes U+FFFD, including both bytes of
// the overlong 0xC0 0xAF.
TEST(SafeDownloadName, Table) {
  // A stem that is a device name gets '_' before its first dot. Such stems are CON, PRN, AUX, NUL,
  // COM/LPT with one digit (superscript digits included), CONIN$ and CONOUT$, also with trailing
  // spaces as in "Aux .pdf". Stems that only start with one, such as "NUL_environment" or "COM10",
  // stay as they are.
  const struct {
    std::string suggested;
    std::string expected;
  } cases[] = {
      {"Bangkok_environment.pdf", "Bangkok_environment.pdf"},
      {"gh.apk", "gh.apk"},
      {"Bangkok/Thailand_environment.pdf", "Bangkok_Thailand_environment.pdf"},
      {"../x/y_environment.pdf", "_x_y_environment.pdf"},
      {"..\\..\\Windows\\evil.exe", "_.._Windows_evil.exe"},
      {"/etc/passwd", "_etc_passwd"},
      {"a:b*c?d\"e<f>g|h.pdf", "a_b_c_d_e_f_g_h.pdf"},
      {"dir/", "dir_"},
      {"..", "download"},
      {".", "download"},
      {"...", "download"},
      {"", "download"},
      {"   ", "download"},
      {".bashrc", "bashrc"},
      {"..hidden.pdf", "hidden.pdf"},
      {" . report.pdf ", "report.pdf"},
      {"report.pdf. . ", "report.pdf"},
      {"a\nb\rc\td\x7f" "e.pdf", "abcde.pdf"},
      {"\x1b[31mred.pdf", "[31mred.pdf"},
      {"bad\xff" "byte.pdf", "bad\xEF\xBF\xBD" "byte.pdf"},
      {"\xc0\xaf.pdf", "\xEF\xBF\xBD\xEF\xBF\xBD.pdf"},  // overlong "/" stays harmless
      {"กรุงเทพ_environment.pdf", "กรุงเทพ_environment.pdf"},
      {"c1\xc2\x85" "control.pdf", "c1control.pdf"},
      {"x_environment.pdf\n", "x_environment.pdf"},
      {"CON", "CON_"},
      {"con.pdf", "con_.pdf"},
      {"NUL_environment.pdf", "NUL_environment.pdf"},
      {"nul.tar.gz", "nul_.tar.gz"},
      {"Aux .pdf", "Aux _.pdf"},
      {"COM1_environment.pdf", "COM1_environment.pdf"},
      {"COM1.pdf", "COM1_.pdf"},
      {"lpt9", "lpt9_"},
      {"COM10.pdf", "COM10.pdf"},
      {"PRN", "PRN_"},
      {"CONSOLE.pdf", "CONSOLE.pdf"},
      {"COM\u00B9.pdf", "COM\u00B9_.pdf"},
      {"lpt\u00B3", "lpt\u00B3_"},
      {"LPT\u00B2.tar.gz", "LPT\u00B2_.tar.gz"},
      {"COM\u00B9\u00B2.pdf", "COM\u00B9\u00B2.pdf"},
      {"CONIN$.txt", "CONIN$_.txt"},
      {"conout$", "conout$_"},
      {"CONIN.txt", "CONIN.txt"},
      {"report\u202Efdp.exe", "reportfdp.exe"},
      {"\u202Aa\u202Bb\u202Cc\u202Dd.pdf", "abcd.pdf"},
      {"\u2066x\u2067y\u2068z\u2069.pdf", "xyz.pdf"},
      {"\u2069\u202E.pdf", "pdf"},
      {"keep\u2065\u202F\u2070.pdf", "keep\u2065\u202F\u2070.pdf"},
      // Cut to 255 bytes first, then trimmed: Windows drops a trailing dot or space.
      {std::string(254, 'a') + " bbbb", std::string(254, 'a')},
      {std::string(254, 'a') + ".bbbbbbbbbbbbbbbbbbbbbb", std::string(254, 'a')},
      {std::string(253, 'a') + ". .bbbbbbbbbbbbbbbbbbbbb", std::string(253, 'a')},
  };
  // The input is printed in quotes, so blank and whitespace-only inputs are visible when a case
  // fails.
  for (const auto& c : cases) EXPECT_EQ(safe_download_name(c.suggested), c.expected) << "'" << c.suggested << "'";
}

TEST(SafeDownloadName, LongNamesKeepTheirExtension) {
  // 300 'a' + "_environment.pdf" keeps ".pdf" and cuts the stem to 251 bytes, for 255 in all.
  // "_environment" falls inside the cut and is lost.
  const std::string name = safe_download_name(std::string(300, 'a') + "_environment.pdf");
  EXPECT_EQ(name, std::string(251, 'a') + ".pdf");
  EXPECT_EQ(safe_download_name(std::string(300, 'b')), std::string(255, 'b'));
}

TEST(SafeDownloadName, LongNamesStayValidUtf8) {
  std::string thai;
  // 200 × 3 = 600 bytes of Thai letters. The stem may hold at most 251 bytes, and 251 is not a
  // multiple of 3, so at most 249 bytes remain.
  for (int i = 0; i < 200; ++i) thai += "ก";  // 3 bytes each
  const std::string name = safe_download_name(thai + "_environment.pdf");
  EXPECT_LE(name.size(), 255u);
  EXPECT_EQ(name.substr(name.size() - 4), ".pdf");
  EXPECT_EQ(name, safe_download_name(name)) << "a safe name stays as it is";
  // No cut through a character: every lead byte is followed by its two others.
  const auto stem = name.substr(0, name.size() - 4);
  EXPECT_EQ(stem.size() % 3, 0u);
}

TEST(FreeDownloadPath, NeverReusesATakenName) {
  std::set<std::string> taken;
  // Each returned path is added to the set, so every following call must pick a higher number.
  const auto is_taken = [&](const std::filesystem::path& p) { return taken.count(p.string()) > 0; };
  const std::filesystem::path folder = "/home/u/Downloads";
  const char* expected[] = {"report.pdf", "report (1).pdf", "report (2).pdf", "report (3).pdf"};
  for (const char* name : expected) {
    const auto path = free_download_path(folder, "report.pdf", is_taken);
    EXPECT_EQ(path, folder / name);
    taken.insert(path.string());
  }
}

TEST(FreeDownloadPath, NamesWithoutOrWithSeveralDots) {
  const auto all_first_taken = [](const std::string& first) {
    return [first](const std::filesystem::path& p) { return p.filename() == first; };
  };
  const std::filesystem::path folder = "/d";
  // With no dot the number goes at the end. With several dots it goes before the last one only. A
  // name whose plain form is free comes back unnumbered.
  EXPECT_EQ(free_download_path(folder, "README", all_first_taken("README")), folder / "README (1)");
  EXPECT_EQ(free_download_path(folder, "a.tar.gz", all_first_taken("a.tar.gz")), folder / "a.tar (1).gz");
  EXPECT_EQ(free_download_path(folder, "x.pdf", all_first_taken("other")), folder / "x.pdf");
}

TEST(FreeDownloadPath, NumberedLongNamesShortenTheBaseNeverTheNumber) {
  const std::string y253(253, 'y');
  const struct {
    std::string name;
    std::string numbered;
  } cases[] = {
      {std::string(251, 'a') + ".pdf", std::string(247, 'a') + " (1).pdf"},
      // An extension too long to keep beside the number counts as base.
      {"a." + y253, "a." + std::string(249, 'y') + " (1)"},
      {"a" + std::string(249, 'b') + ".cccc", "a" + std::string(245, 'b') + " (1).cccc"},
      {std::string(255, 'n'), std::string(251, 'n') + " (1)"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(safe_download_name(c.name), c.name) << "a safe name to begin with";
    const auto path =
        free_download_path("/d", c.name, [&](const std::filesystem::path& p) { return p.filename() == c.name; });
    EXPECT_EQ(path.filename().string(), c.numbered) << c.name;
    EXPECT_LE(path.filename().string().size(), kDownloadNameMax);
  }
  // Ten and more still fit.
  std::set<std::string> taken;
  const std::string name = "a." + y253;
  // The plain name is taken and each result is added, so the numbers run from 1 to 12. From (10)
  // on, the suffix is 5 bytes, so the base shrinks to 248 'y'. That gives 2 + 248 + 5 = 255 bytes.
  for (int i = 0; i < 12; ++i) {
    const auto path = free_download_path("/d", name, [&](const std::filesystem::path& p) {
      return p.filename() == name || taken.count(p.filename().string()) > 0;
    });
    EXPECT_LE(path.filename().string().size(), kDownloadNameMax);
    EXPECT_TRUE(taken.insert(path.filename().string()).second);
  }
  EXPECT_EQ(taken.count("a." + std::string(248, 'y') + " (12)"), 1u);
}

}  // namespace
}  // namespace kovaplan
