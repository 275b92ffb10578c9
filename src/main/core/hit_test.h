#pragma once
// Edge hit test of the frameless window: which border, if any, a pointer
// position stands for. Pure: everything it needs comes in as arguments.

#include <optional>
#include <string_view>

namespace kovaplan {

enum class ResizeEdge { kLeft, kRight, kTop, kBottom, kTopLeft, kTopRight, kBottomLeft, kBottomRight };

struct ScreenPoint {
  int x, y;  // physical screen pixels
};

struct ScreenRect {
  int left, top, right, bottom;  // physical screen pixels; right and bottom exclusive
};

// Width of the band along each edge: trunc(dpi / 96 * 5) physical pixels.
int edge_inset(double dpi);

// Nothing means the client area (or a maximised window, or a position near
// two opposite edges at once, as in a window thinner than two bands).
std::optional<ResizeEdge> hit_test(ScreenPoint pointer, ScreenRect window, double dpi, bool maximized);

std::string_view edge_name(ResizeEdge edge);

}  // namespace kovaplan
