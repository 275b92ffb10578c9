/*
 * Checks z85_encode and z85_decode, which turn each four bytes into five characters of the Z85
 * alphabet and back. Inputs that are rejected give a false result: bad lengths, characters outside
 * the alphabet, values above 32 bits, or an embedded NUL.
 */
#include "core/z85.h"

#include <gtest/gtest.h>

#include <array>

namespace kovaplan {
namespace {

TEST(Z85, EncodesTheReferenceVector) {
  // A fixed pair of eight bytes and ten characters, checked in both directions.
  const std::array<std::uint8_t, 8> bytes{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  EXPECT_EQ(z85_encode(bytes), "HelloWorld");
}

TEST(Z85, DecodesTheReferenceVector) {
  const auto bytes = z85_decode("HelloWorld");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B}));
}

TEST(Z85, ExtremeWordsRoundTrip) {
  // Three words, all zero, all ones and an ordinary one, so both ends of the 32-bit range
  // round-trip.
  const std::array<std::uint8_t, 12> bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x02, 0x03, 0x04};
  const auto text = z85_encode(bytes);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->substr(0, 5), "00000");
  EXPECT_EQ(text->substr(5, 5), "%nSc0");  // 0xFFFFFFFF, the largest word
  EXPECT_EQ(z85_decode(*text), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

TEST(Z85, RejectsBadLengthsAndCharacters) {
  const std::array<std::uint8_t, 3> three{1, 2, 3};
  EXPECT_FALSE(z85_encode(three));
  // An empty input is valid and encodes to an empty string, unlike three bytes, which are not a
  // multiple of four.
  EXPECT_EQ(z85_encode(std::span<const std::uint8_t>{}), "");
  EXPECT_FALSE(z85_decode("Hell"));
  EXPECT_FALSE(z85_decode("Hell\""));      // not in the alphabet
  EXPECT_FALSE(z85_decode("Hell~"));
  EXPECT_FALSE(z85_decode("#####"));       // beyond 2^32 - 1
  // The length is given explicitly so the NUL stays inside the five-character view.
  EXPECT_FALSE(z85_decode(std::string_view("Hel\0o", 5)));
}

}  // namespace
}  // namespace kovaplan
