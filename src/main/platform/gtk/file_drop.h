#pragma once
// Files dropped onto the web view are taken here, never handed to WebKit,
// which would try to show them; the page is told with a DOM event.

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

namespace kovaplan {

// The local paths of one drop, in the order the source listed them.
using FileDropHandler = std::function<void(const std::vector<std::string>& paths)>;

// `handler` is copied; it lives as long as the view.
void install_file_drop(GtkWidget* view, FileDropHandler handler);

// A script that dispatches "kovaplan-file-drop" on the page's window with
// `detail.paths`.
std::string file_drop_event_script(const std::vector<std::string>& paths);

}  // namespace kovaplan
