// Replacement of ill-formed UTF-8, as browsers decode it.

#include <gtest/gtest.h>

#include <string>

#include "bundle/utf8.h"

namespace {

const std::string R = "\xEF\xBF\xBD";

TEST(Utf8, RepairsEachMaximalSubpart) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"", ""},
      {"plain ascii", "plain ascii"},
      {"caf\xC3\xA9 \xE0\xB9\x89 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE0\xB9\x89 \xF0\x9F\x98\x80"},
      {"\x80", R},                                  // lone continuation
      {"a\xBF\xBF" "b", "a" + R + R + "b"},
      {"\xC0\x80", R + R},                          // overlong lead bytes never start a sequence
      {"\xC1\xBF", R + R},
      {"\xE0\x80\x80", R + R + R},                  // overlong three-byte form
      {"\xE0\xA0", R},                              // cut short at the end
      {"\xE2\x82x", R + "x"},
      {"\xED\xA0\x80", R + R + R},                  // surrogate
      {"\xED\x9F\xBF", "\xED\x9F\xBF"},             // last before the surrogates
      {"\xF0\x9F\x98", R},
      {"\xF0\x8F\xBF\xBF", R + R + R + R},          // overlong four-byte form
      {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},     // U+10FFFF
      {"\xF4\x90\x80\x80", R + R + R + R},          // above U+10FFFF
      {"\xF5\x80", R + R},
      {"\xFE\xFF", R + R},
      {"\xC3\xC3\xA9", R + "\xC3\xA9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kovaplan::utf8::repaired(c.in), c.out) << testing::PrintToString(c.in);
    std::string in_place = c.in;
    kovaplan::utf8::repair(in_place);
    EXPECT_EQ(in_place, c.out);
    EXPECT_EQ(kovaplan::utf8::first_invalid(c.out), c.out.size());
  }
}

TEST(Utf8, FirstInvalidOffset) {
  EXPECT_EQ(kovaplan::utf8::first_invalid("abc"), 3u);
  EXPECT_EQ(kovaplan::utf8::first_invalid("ab\xC3\xA9\xFF"), 4u);
  EXPECT_EQ(kovaplan::utf8::first_invalid("\xE0\xB9"), 0u);
}

}  // namespace
