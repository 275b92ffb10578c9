/*
 * Checks the per-run key: make_run_key yields a Z85 text that decodes to kRunKeyBytes, each call
 * draws a different key, and same_key compares two keys.
 */
#include "bridge/run_key.h"

#include <gtest/gtest.h>

#include <set>

#include "core/z85.h"

namespace kovaplan {
namespace {

TEST(RunKey, IsTwentyZ85CharactersForSixteenBytes) {
  const std::string key = make_run_key();
  // Z85 writes four bytes as five characters, so twenty characters decode to sixteen bytes.
  ASSERT_EQ(key.size(), kRunKeyLength);
  for (char c : key) EXPECT_NE(kZ85Alphabet.find(c), std::string_view::npos) << "character " << c;
  const auto bytes = z85_decode(key);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), kRunKeyBytes);
}

TEST(RunKey, EveryRunDrawsAFreshKey) {
  std::set<std::string> keys;
  for (int i = 0; i < 64; ++i) keys.insert(make_run_key());
  EXPECT_EQ(keys.size(), 64u);
}

TEST(RunKey, SameKeyComparesWholeValues) {
  EXPECT_TRUE(same_key("abcdefghij0123456789", "abcdefghij0123456789"));
  EXPECT_FALSE(same_key("abcdefghij0123456789", "abcdefghij012345678X"));
  EXPECT_FALSE(same_key("Xbcdefghij0123456789", "abcdefghij0123456789"));
  // A key one character shorter is unequal rather than matched as a prefix, while two empty texts
  // are equal.
  EXPECT_FALSE(same_key("abcdefghij0123456789", "abcdefghij012345678"));
  EXPECT_FALSE(same_key("", "abcdefghij0123456789"));
  EXPECT_TRUE(same_key("", ""));
}

}  // namespace
}  // namespace kovaplan
