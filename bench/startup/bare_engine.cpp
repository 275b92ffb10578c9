// The reference row of the start-up benchmark: the same web engine, with the
// same settings as kovaplan, in the same 800 x 600 frameless window, drawing a
// trivial page that carries only the mark the benchmark looks for (the menu
// bar's grey border line 60 px from the top). No bundle, no bridge, no script.
// Given an address, it draws that page instead, to see what a page costs.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/gtk/engine_tuning.h"

namespace {

constexpr const char* kTrivialPage =
    "<!doctype html><html><body style=\"margin:0\">"
    "<div style=\"margin-top:60px;height:40px;border-top:1px solid rgb(209,213,219);"
    "border-bottom:1px solid rgb(209,213,219)\"></div></body></html>";

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bare engine");
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  kovaplan::tune_before_context();
  WebKitWebContext* context = webkit_web_context_new();
  kovaplan::tune_context(context);
  WebKitSettings* settings = webkit_settings_new();
  kovaplan::configure_engine_settings(settings);
  GtkWidget* view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, nullptr));
  g_object_unref(settings);
  gtk_container_add(GTK_CONTAINER(window), view);
  if (argc > 1) webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  else webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kTrivialPage, "about:blank");

  gtk_widget_show_all(window);
  gtk_window_present(GTK_WINDOW(window));
  gtk_main();
  g_object_unref(context);
  return 0;
}
