#pragma once
// The main window as its configuration record describes it.

#include <gtk/gtk.h>

#include "core/app_context.h"

namespace kovaplan {

// A top-level window, not shown yet.
GtkWidget* create_main_window(const WindowConfig& config, const WindowIcon& icon);

// Shows, focuses and places the window as configured, once its content is in.
void show_main_window(GtkWidget* window, GtkWidget* content, const WindowConfig& config);

}  // namespace kovaplan
