#include "platform/gtk/file_drop.h"

#include <nlohmann/json.hpp>

#include <memory>

#include "core/navigation_rule.h"
#include "platform/gtk/callback_guard.h"
#include "platform/gtk/navigation_policy.h"

namespace kovaplan {
namespace {

// The paths a drag carries, kept on its context from the moment the web view
// first asked for the drag's data (it does so while the pointer moves over it).
constexpr const char* kPathsKey = "kovaplan-dropped-paths";
// The first web or mail address a drag of links carries.
constexpr const char* kLinkKey = "kovaplan-dropped-link";

std::vector<std::string>* paths_of(GdkDragContext* context) {
  return static_cast<std::vector<std::string>*>(g_object_get_data(G_OBJECT(context), kPathsKey));
}

void on_data_received(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint, guint,
                      gpointer) {
  guarded("file drop", [&] {
    g_auto(GStrv) uris = gtk_selection_data_get_uris(data);
    if (!uris) return;
    auto paths = std::make_unique<std::vector<std::string>>();
    for (char** uri = uris; *uri; ++uri) {
      g_autofree char* path = g_filename_from_uri(*uri, nullptr, nullptr);
      if (path) paths->emplace_back(path);
    }
    if (paths->empty()) {
      if (uris[0] && is_web_or_mail_address(uris[0])) {
        g_object_set_data_full(G_OBJECT(context), kLinkKey, g_strdup(uris[0]), g_free);
      }
      return;
    }
    g_object_set_data_full(G_OBJECT(context), kPathsKey, paths.release(),
                           [](gpointer p) { delete static_cast<std::vector<std::string>*>(p); });
  });
}

gboolean on_drop(GtkWidget* view, GdkDragContext* context, gint, gint, guint time, gpointer handler) {
  return guarded("file drop", FALSE, [&]() -> gboolean {
    const auto* paths = paths_of(context);
    if (!paths) {
      // Links and text: the web view's own drop. A link dropped by the user
      // is a launch the user asked for, though WebKit counts no gesture.
      if (const auto* link = static_cast<const char*>(g_object_get_data(G_OBJECT(context), kLinkKey))) {
        permit_launch(WEBKIT_WEB_VIEW(view), link);
      }
      return FALSE;
    }
    // Runs before the web view's handler, which must not see this drop.
    g_signal_stop_emission_by_name(view, "drag-drop");
    gtk_drag_finish(context, TRUE, FALSE, time);
    (*static_cast<FileDropHandler*>(handler))(*paths);
    return TRUE;
  });
}

}  // namespace

void install_file_drop(GtkWidget* view, FileDropHandler handler) {
  auto* owned = new FileDropHandler(std::move(handler));
  g_signal_connect(view, "drag-data-received", G_CALLBACK(&on_data_received), nullptr);
  g_signal_connect_data(view, "drag-drop", G_CALLBACK(&on_drop), owned,
                        [](gpointer p, GClosure*) { delete static_cast<FileDropHandler*>(p); }, GConnectFlags{});
}

std::string file_drop_event_script(const std::vector<std::string>& paths) {
  const nlohmann::json detail = {{"paths", paths}};
  return "window.dispatchEvent(new CustomEvent(\"kovaplan-file-drop\", { detail: " +
         detail.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + " }));";
}

}  // namespace kovaplan
