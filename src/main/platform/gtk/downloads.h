#pragma once
// Saves the web view's downloads into the user's Downloads folder.

#include <webkit2/webkit2.h>

#include <set>
#include <string>

namespace kovaplan {

class DownloadFolder {
 public:
  void track(WebKitDownload* download);

 private:
  static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer self);
  static void on_done(WebKitDownload* download, gpointer self);
  static void on_failed(WebKitDownload* download, GError* error, gpointer self);
  void release(WebKitDownload* download);

  // Destinations of downloads still running: taken although not on disk yet.
  std::set<std::string> in_progress_;
};

// G_USER_DIRECTORY_DOWNLOAD, or ~/Downloads when none is set; created if missing.
std::string downloads_directory();

}  // namespace kovaplan
