/*
 * Checks the navigation policy table. decide_navigation takes a URL, whether it loads the main
 * frame, a subframe or a new window, and the interface origin, and returns follow, open in the
 * system browser, or refuse. Also checks is_interface_download, which admits downloads only from
 * the interface origin or its blobs, and the one-line log texts for refused downloads and
 * navigations.
 */
#include "core/navigation_rule.h"

#include <gtest/gtest.h>

namespace kovaplan {
namespace {

// The exact origin every case is judged against; hosts that merely begin with it count as other
// sites.
constexpr std::string_view kOrigin = "kovaplan://localhost";
using K = NavigationKind;
using V = NavigationVerdict;

TEST(DecideNavigation, Table) {
  // Main-frame loads follow only the interface's own origin. http, https and mailto go to the
  // system browser whatever the letter case of the scheme. Everything else is refused, including
  // lookalike hosts, file, about, data, blob, javascript, ftp and malformed text such as a scheme
  // without its colon. Subframes may go anywhere except a local file, and new windows never open
  // the interface itself.
  const struct {
    const char* url;
    K kind;
    V verdict;
  } cases[] = {
      // The interface's own pages.
      {"kovaplan://localhost/", K::kMainFrame, V::kFollow},
      {"kovaplan://localhost/tools/atlas?x=1#y", K::kMainFrame, V::kFollow},
      {"kovaplan://localhost", K::kMainFrame, V::kFollow},
      // Anything else would replace the interface.
      {"https://globalsolaratlas.info/map", K::kMainFrame, V::kOpenInSystemBrowser},
      {"HTTP://example.org/", K::kMainFrame, V::kOpenInSystemBrowser},
      {"mailto:team@example.com", K::kMainFrame, V::kOpenInSystemBrowser},
      {"kovaplan://localhost.example.com/", K::kMainFrame, V::kRefuse},
      {"kovaplan://evil/", K::kMainFrame, V::kRefuse},
      {"file:///etc/hostname", K::kMainFrame, V::kRefuse},
      {"FILE:///etc/hostname", K::kMainFrame, V::kRefuse},
      {"about:blank", K::kMainFrame, V::kRefuse},
      {"data:text/html,<p>x", K::kMainFrame, V::kRefuse},
      {"blob:kovaplan://localhost/1234", K::kMainFrame, V::kRefuse},
      {"javascript:alert(1)", K::kMainFrame, V::kRefuse},
      {"ftp://example.org/", K::kMainFrame, V::kRefuse},
      {"", K::kMainFrame, V::kRefuse},
      {"not a url", K::kMainFrame, V::kRefuse},
      {"http//example.org", K::kMainFrame, V::kRefuse},
      // Frames inside the page navigate freely, but never to a local file.
      {"http://127.0.0.1:47813/report/", K::kSubFrame, V::kFollow},
      {"about:blank", K::kSubFrame, V::kFollow},
      {"about:srcdoc", K::kSubFrame, V::kFollow},
      {"data:text/html,x", K::kSubFrame, V::kFollow},
      {"file:///etc/passwd", K::kSubFrame, V::kRefuse},
      // New browsing contexts never open inside the program.
      {"https://example.org/", K::kNewWindow, V::kOpenInSystemBrowser},
      {"mailto:a@b", K::kNewWindow, V::kOpenInSystemBrowser},
      {"kovaplan://localhost/about", K::kNewWindow, V::kRefuse},
      {"file:///etc/hostname", K::kNewWindow, V::kRefuse},
      {"about:blank", K::kNewWindow, V::kRefuse},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decide_navigation(c.url, c.kind, kOrigin), c.verdict) << c.url << " kind " << static_cast<int>(c.kind);
  }
}

TEST(IsInterfaceDownload, OnlyTheBundlesFilesAndBlobs) {
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"kovaplan://localhost/app/gh.apk", true},
      {"blob:kovaplan://localhost/6f1c2a0e-1111-4222-8333-944445555666", true},
      {"kovaplan://localhost", true},
      {"http://127.0.0.1:8080/report.pdf.sh", false},
      {"blob:http://127.0.0.1:8080/6f1c2a0e", false},
      {"blob:null/6f1c2a0e", false},
      {"data:application/octet-stream,x", false},
      {"kovaplan://localhost.evil/x", false},
      {"blob:kovaplan://localhost.evil/x", false},
      {"blob:blob:kovaplan://localhost/x", false},
      {"file:///etc/passwd", false},
      {"", false},
  };
  // Blob URLs count only when their inner origin is exactly the interface's; a nested blob, a null
  // origin or a lookalike host is refused.
  for (const auto& c : cases) EXPECT_EQ(is_interface_download(c.url, kOrigin), c.allowed) << c.url;
  // The trailing newline of the URL is written as %0A.
  EXPECT_EQ(refused_download_line("http://x/\n"), "download refused: not offered by the interface's own page: http://x/%0A");
}

TEST(RefusedNavigationLine, OnePrintableLineOfBoundedLength) {
  EXPECT_EQ(refused_navigation_line("file:///tmp/a.txt"), "navigation: refused to leave the interface for file:///tmp/a.txt");
  // The URL carries a newline, an escape byte and 1000 more characters, testing escaping and
  // truncation together.
  const std::string odd = refused_navigation_line("data:x\n\x1b[31m" + std::string(1000, 'y'));
  EXPECT_EQ(odd.find('\n'), std::string::npos);
  EXPECT_EQ(odd.find('\x1b'), std::string::npos);
  EXPECT_NE(odd.find("%0A%1B[31m"), std::string::npos) << odd;
  // The line is cut to under 300 characters, and the cut is marked with a trailing "...".
  EXPECT_LT(odd.size(), 300u);
  EXPECT_TRUE(odd.ends_with("...")) << odd;
}

}  // namespace
}  // namespace kovaplan
