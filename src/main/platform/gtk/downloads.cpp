#include "platform/gtk/downloads.h"

#include <sys/stat.h>

#include <filesystem>
#include <iostream>

#include "core/download_name.h"

namespace kovaplan {
namespace {

constexpr const char* kDestinationKey = "kovaplan-destination";

bool exists_on_disk(const std::filesystem::path& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;  // a dangling link counts as taken
}

}  // namespace

std::string downloads_directory() {
  const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  std::string folder = dir && *dir ? dir : (std::filesystem::path(g_get_home_dir()) / "Downloads").string();
  g_mkdir_with_parents(folder.c_str(), 0755);
  return folder;
}

void DownloadFolder::track(WebKitDownload* download) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(&DownloadFolder::on_decide_destination), this);
  g_signal_connect(download, "finished", G_CALLBACK(&DownloadFolder::on_done), this);
  g_signal_connect(download, "failed", G_CALLBACK(&DownloadFolder::on_failed), this);
}

gboolean DownloadFolder::on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer self_ptr) {
  auto* self = static_cast<DownloadFolder*>(self_ptr);
  const std::string name = safe_download_name(suggested ? suggested : "");
  const auto path = free_download_path(downloads_directory(), name, [&](const std::filesystem::path& p) {
    return exists_on_disk(p) || self->in_progress_.count(p.string()) > 0;
  });
  g_autofree char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (!uri) {
    webkit_download_cancel(download);
    return TRUE;
  }
  self->in_progress_.insert(path.string());
  g_object_set_data_full(G_OBJECT(download), kDestinationKey, g_strdup(path.c_str()), g_free);
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, uri);
  return TRUE;
}

void DownloadFolder::release(WebKitDownload* download) {
  if (const auto* path = static_cast<const char*>(g_object_get_data(G_OBJECT(download), kDestinationKey))) {
    in_progress_.erase(path);
  }
}

void DownloadFolder::on_done(WebKitDownload* download, gpointer self_ptr) {
  static_cast<DownloadFolder*>(self_ptr)->release(download);
}

void DownloadFolder::on_failed(WebKitDownload* download, GError* error, gpointer self_ptr) {
  std::cerr << "download failed: " << (error ? error->message : "unknown error") << std::endl;
  static_cast<DownloadFolder*>(self_ptr)->release(download);
}

}  // namespace kovaplan
