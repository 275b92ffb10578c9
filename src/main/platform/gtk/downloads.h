#pragma once
// Saves the web view's downloads into the user's Downloads folder.

#include <webkit2/webkit2.h>

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "bundle/asset_request.h"

namespace kovaplan {

class DownloadFolder {
 public:
  // `serve` answers bundle addresses, which WebKit's own downloader cannot
  // fetch (the bundle scheme lives in this process): those are written here.
  using Serve = std::function<std::optional<AssetResponse>(const std::string& url)>;
  explicit DownloadFolder(std::string bundle_origin, Serve serve)
      : bundle_origin_(std::move(bundle_origin)), serve_(std::move(serve)) {}
  // Removes what downloads still running at exit would leave behind.
  ~DownloadFolder();
  DownloadFolder(const DownloadFolder&) = delete;
  DownloadFolder& operator=(const DownloadFolder&) = delete;
  // Downloads not offered by the top bundle page are cancelled here.
  void track(WebKitDownload* download);
  // The name the page's link asked for a bundle address, used (through the
  // same safe-name rules) when that address is next saved.
  void name_hint(const std::string& href, const std::string& name);

 private:
  static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer self);
  static void on_done(WebKitDownload* download, gpointer self);
  static void on_failed(WebKitDownload* download, GError* error, gpointer self);
  static gboolean decide_destination(WebKitDownload* download, gchar* suggested, gpointer self);
  static void failed(WebKitDownload* download, GError* error, gpointer self);
  void release(WebKitDownload* download);
  // A free destination; `with_partial_file`: WebKit's partial file beside it must be free too.
  std::string reserve(const std::string& suggested, bool with_partial_file);
  void save_from_bundle(WebKitDownload* download, const std::string& suggested);
  std::string take_name_hint(const std::string& uri);

  std::string bundle_origin_;
  Serve serve_;

  // Destinations of downloads still running: taken although not on disk yet.
  std::set<std::string> in_progress_;
  // Newest last; a few at most, since each is used by the download its click starts.
  std::deque<std::pair<std::string, std::string>> name_hints_;
};

// G_USER_DIRECTORY_DOWNLOAD, or ~/Downloads when none is set; created if missing.
std::string downloads_directory();

}  // namespace kovaplan
