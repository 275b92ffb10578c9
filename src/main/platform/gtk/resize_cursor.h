#pragma once
// The pointer shapes and window-manager edges of the frameless window.

#include <gtk/gtk.h>

#include <optional>

#include "core/hit_test.h"
#include "platform/gtk/gobject_ptr.h"

namespace kovaplan {

GdkWindowEdge to_gdk_edge(ResizeEdge edge);

// Shows a resize arrow over `widget` while the pointer is in the edge band
// and gives back the page's own pointer shape when it leaves.
class ResizeCursor {
 public:
  void show(GtkWidget* widget, std::optional<ResizeEdge> edge);

 private:
  GObjectPtr<GdkCursor> saved_;
  bool saved_valid_ = false;
};

}  // namespace kovaplan
