/*
 * Maps the host's resize edges to pointer shape names and to GDK window edges, and swaps a
 * widget's pointer while it sits in the edge band. ResizeCursor::show saves the cursor it first
 * replaces, sets a fresh arrow on every later edge change, and puts the saved one back once the
 * pointer leaves.
 */
#include "platform/gtk/resize_cursor.h"

namespace kovaplan {
namespace {

const char* cursor_name(ResizeEdge edge) {
  switch (edge) {
    case ResizeEdge::kLeft: return "w-resize";
    case ResizeEdge::kRight: return "e-resize";
    case ResizeEdge::kTop: return "n-resize";
    case ResizeEdge::kBottom: return "s-resize";
    case ResizeEdge::kTopLeft: return "nw-resize";
    case ResizeEdge::kTopRight: return "ne-resize";
    case ResizeEdge::kBottomLeft: return "sw-resize";
    case ResizeEdge::kBottomRight: return "se-resize";
  }
  // Reached only if `edge` holds a value outside the listed enumerators.
  return "default";
}

}  // namespace

GdkWindowEdge to_gdk_edge(ResizeEdge edge) {
  switch (edge) {
    case ResizeEdge::kLeft: return GDK_WINDOW_EDGE_WEST;
    case ResizeEdge::kRight: return GDK_WINDOW_EDGE_EAST;
    case ResizeEdge::kTop: return GDK_WINDOW_EDGE_NORTH;
    case ResizeEdge::kBottom: return GDK_WINDOW_EDGE_SOUTH;
    case ResizeEdge::kTopLeft: return GDK_WINDOW_EDGE_NORTH_WEST;
    case ResizeEdge::kTopRight: return GDK_WINDOW_EDGE_NORTH_EAST;
    case ResizeEdge::kBottomLeft: return GDK_WINDOW_EDGE_SOUTH_WEST;
    case ResizeEdge::kBottomRight: return GDK_WINDOW_EDGE_SOUTH_EAST;
  }
  return GDK_WINDOW_EDGE_SOUTH_EAST;
}

void ResizeCursor::show(GtkWidget* widget, std::optional<ResizeEdge> edge) {
  GdkWindow* target = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!target) return;
  if (edge) {
    // Only the first edge of a stay in the band saves the cursor; moving from an edge to a corner
    // must not save the arrow this method set itself.
    if (!saved_valid_) {
      GdkCursor* current = gdk_window_get_cursor(target);
      saved_.reset(current ? GDK_CURSOR(g_object_ref(current)) : nullptr);
      saved_valid_ = true;
    }
    GObjectPtr<GdkCursor> cursor(gdk_cursor_new_from_name(gdk_window_get_display(target), cursor_name(*edge)));
    gdk_window_set_cursor(target, cursor.get());
  } else if (saved_valid_) {
    gdk_window_set_cursor(target, saved_.get());
    saved_.reset();
    saved_valid_ = false;
  }
}

}  // namespace kovaplan
