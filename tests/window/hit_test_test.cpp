/*
 * Checks the window's resize hit test against fixed pointer positions. edge_inset gives a band
 * width in pixels for a display DPI. hit_test maps a pointer, the window rectangle, that DPI and a
 * maximised flag to a resize edge or to none. Each zone table is rerun at four DPIs, and every
 * case is also checked maximised, where no position may resize; separate tests pin the exact band
 * width, the cancelling of opposite edges on tiny windows, and the edge names.
 */
#include "core/hit_test.h"

#include <gtest/gtest.h>

namespace kovaplan {
namespace {

TEST(EdgeInset, FollowsTheDisplayScale) {
  const struct {
    double dpi;
    int inset;
  } cases[] = {{96, 5}, {120, 6}, {144, 7}, {192, 10}, {72, 3}, {100, 5}, {288, 15}};
  for (const auto& c : cases) EXPECT_EQ(edge_inset(c.dpi), c.inset) << "dpi " << c.dpi;
}

struct HitCase {
  const char* what;
  ScreenPoint pointer;
  std::optional<ResizeEdge> expected;
};

// Each DPI's window spans x 100..900 and y 50..650 (exclusive ends); `d` is
// the band width, so "d - 1" is the last pixel inside it and "d" the first
// one outside.
void check_table(double dpi) {
  const ScreenRect w{100, 50, 900, 650};
  const int d = edge_inset(dpi);
  const HitCase cases[] = {
      {"centre", {500, 350}, std::nullopt},
      {"left, inside", {100 + d - 1, 350}, ResizeEdge::kLeft},
      {"left, first outside", {100 + d, 350}, std::nullopt},
      {"left, on the border", {100, 350}, ResizeEdge::kLeft},
      {"right, inside", {900 - d, 350}, ResizeEdge::kRight},
      {"right, first outside", {900 - d - 1, 350}, std::nullopt},
      {"top, inside", {500, 50 + d - 1}, ResizeEdge::kTop},
      {"top, first outside", {500, 50 + d}, std::nullopt},
      {"bottom, inside", {500, 650 - d}, ResizeEdge::kBottom},
      {"bottom, first outside", {500, 650 - d - 1}, std::nullopt},
      {"top-left", {100, 50}, ResizeEdge::kTopLeft},
      {"top-right", {899, 50 + d - 1}, ResizeEdge::kTopRight},
      {"bottom-left", {100 + d - 1, 649}, ResizeEdge::kBottomLeft},
      {"bottom-right", {900 - d, 650 - d}, ResizeEdge::kBottomRight},
      {"corner diagonal just outside", {100 + d, 50 + d}, std::nullopt},
      {"outside the window to the left", {40, 350}, ResizeEdge::kLeft},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hit_test(c.pointer, w, dpi, false), c.expected) << c.what << " at " << dpi << " dpi";
    // Maximised, every position in the table resizes nothing, corners and the point outside the
    // window included.
    EXPECT_EQ(hit_test(c.pointer, w, dpi, true), std::nullopt) << c.what << " maximised at " << dpi << " dpi";
  }
}

TEST(HitTest, ZonesAt96Dpi) { check_table(96); }
TEST(HitTest, ZonesAt120Dpi) { check_table(120); }
TEST(HitTest, ZonesAt144Dpi) { check_table(144); }
TEST(HitTest, ZonesAt192Dpi) { check_table(192); }

TEST(HitTest, BandWidthIsExactPerDpi) {
  const ScreenRect w{0, 0, 1000, 1000};
  const struct {
    double dpi;
    int last_inside;
  } cases[] = {{96, 4}, {120, 5}, {144, 6}, {192, 9}};
  for (const auto& c : cases) {
    EXPECT_EQ(hit_test({c.last_inside, 500}, w, c.dpi, false), ResizeEdge::kLeft) << c.dpi;
    EXPECT_EQ(hit_test({c.last_inside + 1, 500}, w, c.dpi, false), std::nullopt) << c.dpi;
    EXPECT_EQ(hit_test({999 - c.last_inside, 500}, w, c.dpi, false), ResizeEdge::kRight) << c.dpi;
    EXPECT_EQ(hit_test({998 - c.last_inside, 500}, w, c.dpi, false), std::nullopt) << c.dpi;
  }
}

TEST(HitTest, NearOppositeEdgesAtOnceIsNone) {
  // Narrower and lower than two bands: every pixel is near both edges.
  const ScreenRect thin{0, 0, 8, 8};
  // At 96 dpi the band is 5 pixels, so on an 8-pixel window the left band is x 0..4 and the right
  // band x 3..7; x 3 and 4 fall in both.
  EXPECT_EQ(hit_test({4, 4}, thin, 96, false), std::nullopt);
  EXPECT_EQ(hit_test({3, 3}, thin, 96, false), std::nullopt);
  // Only the width is thin: left and right cancel out, so the top counts
  // neither: the whole position is none.
  const ScreenRect narrow{0, 0, 8, 500};
  EXPECT_EQ(hit_test({4, 2}, narrow, 96, false), std::nullopt);
  EXPECT_EQ(hit_test({4, 250}, narrow, 96, false), std::nullopt);
  const ScreenRect low{0, 0, 500, 8};
  EXPECT_EQ(hit_test({250, 4}, low, 96, false), std::nullopt);
}

TEST(HitTest, EdgeNames) {
  EXPECT_EQ(edge_name(ResizeEdge::kTopLeft), "top-left");
  EXPECT_EQ(edge_name(ResizeEdge::kBottom), "bottom");
}

}  // namespace
}  // namespace kovaplan
