/*
 * Builds and shows the frameless main window from a WindowConfig. create_main_window sets title,
 * decorations, size limits, placement, stacking, focus, transparency, theme and icon before the
 * window is mapped. show_main_window maps it later, once the caller has added the content widget,
 * and gives that widget focus when the config asks.
 */
#include "platform/gtk/main_window.h"

#include <string>

namespace kovaplan {
namespace {

void set_icon(GtkWindow* window, const WindowIcon& icon) {
  // The bytes wrap icon.rgba without a copy, so that buffer must outlive the pixbuf; the stride is
  // four bytes per pixel, e.g. 32 pixels wide gives 128 bytes a row.
  GBytes* bytes = g_bytes_new_static(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4);
  g_bytes_unref(bytes);
  gtk_window_set_icon(window, pixbuf);
  g_object_unref(pixbuf);
}

void set_size_limits(GtkWindow* window, const WindowConfig& config) {
  GdkGeometry hints{};
  int mask = GDK_HINT_MIN_SIZE;
  hints.min_width = config.min_width;
  hints.min_height = config.min_height;
  // A maximum is set only when at least one bound is given; the other falls back to G_MAXSHORT,
  // e.g. max_width 1200 alone gives 1200 by 32767.
  if (config.max_width || config.max_height) {
    hints.max_width = config.max_width.value_or(G_MAXSHORT);
    hints.max_height = config.max_height.value_or(G_MAXSHORT);
    mask |= GDK_HINT_MAX_SIZE;
  }
  gtk_window_set_geometry_hints(window, nullptr, &hints, static_cast<GdkWindowHints>(mask));
}

// Without a theme of its own the window follows the desktop's setting.
void apply_theme(const WindowConfig& config) {
  if (!config.theme) return;
  if (GtkSettings* settings = gtk_settings_get_default()) {
    // Any theme name other than "dark" asks for the light variant.
    g_object_set(settings, "gtk-application-prefer-dark-theme", *config.theme == "dark", nullptr);
  }
}

void make_transparent(GtkWindow* window) {
  GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window));
  // A screen without an RGBA visual keeps the default visual, though the window is still made
  // app-paintable.
  if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(GTK_WIDGET(window), visual);
  gtk_widget_set_app_paintable(GTK_WIDGET(window), TRUE);
}

}  // namespace

GtkWidget* create_main_window(const WindowConfig& config, const WindowIcon& icon) {
  GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(widget);
  const std::string title(config.title);
  gtk_window_set_title(window, title.c_str());
  gtk_window_set_decorated(window, config.decorations);
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_default_size(window, config.width, config.height);
  set_size_limits(window, config);
  // Only a position with both coordinates is used; with one missing, centring applies if asked.
  if (config.x && config.y) gtk_window_move(window, *config.x, *config.y);
  else if (config.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(window, config.always_on_top);
  gtk_window_set_skip_taskbar_hint(window, config.skip_taskbar);
  // content_protected, title_bar_style, hidden_title, accept_first_mouse,
  // tabbing_identifier and additional_browser_args have no counterpart under
  // X11 and GTK: nothing can keep a window out of another client's capture.
  gtk_window_set_accept_focus(window, TRUE);
  gtk_window_set_focus_on_map(window, config.focus);
  gtk_window_set_deletable(window, config.closable);
  if (config.transparent) make_transparent(window);
  apply_theme(config);
  set_icon(window, icon);
  if (config.maximized) gtk_window_maximize(window);
  if (config.fullscreen) gtk_window_fullscreen(window);
  return widget;
}

void show_main_window(GtkWidget* window, GtkWidget* content, const WindowConfig& config) {
  // A hidden window is neither shown nor focused.
  if (!config.visible) return;
  gtk_widget_show_all(window);
  if (config.focus) {
    gtk_window_present(GTK_WINDOW(window));
    gtk_widget_grab_focus(content);
  }
}

}  // namespace kovaplan
