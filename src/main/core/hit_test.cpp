/*
 * Maps a pointer position to the window border it stands for by testing it against a band
 * edge_inset pixels wide inside each side of the window rect. Corners take precedence over single
 * sides, and a maximised window yields nothing; edge_name gives each result a fixed label.
 */
#include "core/hit_test.h"

#include <cmath>

namespace kovaplan {

// At 96 dpi the band is 5 pixels; at 144 dpi it is 144 / 96 * 5 = 7.5, truncated to 7.
int edge_inset(double dpi) { return static_cast<int>(std::trunc(dpi / 96.0 * 5.0)); }

std::optional<ResizeEdge> hit_test(ScreenPoint p, ScreenRect w, double dpi, bool maximized) {
  if (maximized) return std::nullopt;
  const int inset = edge_inset(dpi);
  const bool left = p.x < w.left + inset;
  const bool right = p.x >= w.right - inset;
  const bool top = p.y < w.top + inset;
  const bool bottom = p.y >= w.bottom - inset;
  // A point in both opposite bands counts as client area rather than either edge: in a window 8
  // pixels wide with a 5-pixel band, x = 3 is in both the left and the right band.
  if ((left && right) || (top && bottom)) return std::nullopt;
  // Corners are tested before single sides, so a point in both the top band and the left band
  // starts a diagonal resize.
  if (top && left) return ResizeEdge::kTopLeft;
  if (top && right) return ResizeEdge::kTopRight;
  if (bottom && left) return ResizeEdge::kBottomLeft;
  if (bottom && right) return ResizeEdge::kBottomRight;
  if (left) return ResizeEdge::kLeft;
  if (right) return ResizeEdge::kRight;
  if (top) return ResizeEdge::kTop;
  if (bottom) return ResizeEdge::kBottom;
  return std::nullopt;
}

std::string_view edge_name(ResizeEdge edge) {
  switch (edge) {
    case ResizeEdge::kLeft: return "left";
    case ResizeEdge::kRight: return "right";
    case ResizeEdge::kTop: return "top";
    case ResizeEdge::kBottom: return "bottom";
    case ResizeEdge::kTopLeft: return "top-left";
    case ResizeEdge::kTopRight: return "top-right";
    case ResizeEdge::kBottomLeft: return "bottom-left";
    case ResizeEdge::kBottomRight: return "bottom-right";
  }
  // Reached only for a value outside the enumerators.
  return "none";
}

}  // namespace kovaplan
