/*
 * Saves downloads from the web view into the user's Downloads folder without ever replacing an
 * existing file. track cancels downloads that is_interface_download rejects and hooks the rest. A
 * download from the bundle origin is cancelled at decide-destination, or after it fails, and its
 * body is written directly from serve_ by save_from_bundle. Other interface downloads, such as
 * blobs, get a reserved free path that WebKit fills. in_progress_ holds reserved paths until
 * finished or failed releases them, and the destructor cleans up whatever is still unfinished.
 */
#include "platform/gtk/downloads.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <filesystem>
#include <iostream>

#include "core/download_name.h"
#include "core/navigation_rule.h"
#include "platform/gtk/callback_guard.h"

namespace kovaplan {
namespace {

// These are object-data keys on each WebKitDownload: its reserved path, whether it came from the
// bundle origin, whether save_from_bundle already ran, and whether it failed.
constexpr const char* kDestinationKey = "kovaplan-destination";
constexpr const char* kBundleKey = "kovaplan-from-bundle";
constexpr const char* kHandledKey = "kovaplan-handled";
constexpr const char* kFailedKey = "kovaplan-failed";
// Only the eight most recent hints are kept; older ones drop off the front.
constexpr std::size_t kNameHints = 8;

const char* request_uri(WebKitDownload* download) {
  WebKitURIRequest* request = webkit_download_get_request(download);
  return request ? webkit_uri_request_get_uri(request) : nullptr;
}

// Last path segment of an address, percent-decoded: the name when the page
// gave none.
std::string name_from_uri(const char* uri) {
  if (!uri) return "";
  std::string text(uri);
  text = text.substr(0, text.find_first_of("?#"));
  const auto slash = text.rfind('/');
  std::string segment = slash == std::string::npos ? text : text.substr(slash + 1);
  g_autofree char* decoded = g_uri_unescape_string(segment.c_str(), nullptr);
  // When decoding fails, the raw segment is used instead.
  return decoded ? decoded : segment;
}

// Creates the file itself, so an existing one is never replaced.
bool write_new_file(const std::string& path, const std::string& body) {
  // O_EXCL makes the open fail with EEXIST if the name was taken meanwhile, which save_from_bundle
  // reads as a cue to pick another name.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < body.size()) {
    const ssize_t n = ::write(fd, body.data() + written, body.size() - written);
    if (n < 0) {
      // An interrupted write is retried; any other error closes the file and deletes what was
      // written.
      if (errno == EINTR) continue;
      ::close(fd);
      ::unlink(path.c_str());
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  // The save succeeds only if close succeeds too.
  return ::close(fd) == 0;
}

bool exists_on_disk(const std::filesystem::path& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;  // a dangling link counts as taken
}

// WebKit writes a download into this file beside its destination, replacing
// whatever is there, and renames it at the end.
std::string partial_file(const std::string& destination) { return destination + ".wkdownload"; }

// What an unfinished download leaves: the partial file and WebKit's empty
// placeholder under the final name.
void remove_unfinished(const std::string& destination) {
  ::unlink(partial_file(destination).c_str());
  struct stat st {};
  // Only an empty regular file is removed, so a finished file or anything else under that name is
  // left alone.
  if (lstat(destination.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) ::unlink(destination.c_str());
}

}  // namespace

std::string downloads_directory() {
  const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  // When no download directory is configured, ~/Downloads is used; the folder is created on each
  // call if it is missing.
  std::string folder = dir && *dir ? dir : (std::filesystem::path(g_get_home_dir()) / "Downloads").string();
  if (g_mkdir_with_parents(folder.c_str(), 0755) != 0) {
    throw std::runtime_error("cannot create the Downloads folder " + folder + ": " + g_strerror(errno));
  }
  return folder;
}

void DownloadFolder::name_hint(const std::string& href, const std::string& name) {
  // Hints are kept only for addresses under the bundle origin, matched against the origin plus
  // "/".
  if (!g_str_has_prefix(href.c_str(), (bundle_origin_ + "/").c_str())) return;
  name_hints_.emplace_back(href, name);
  if (name_hints_.size() > kNameHints) name_hints_.pop_front();
}

std::string DownloadFolder::take_name_hint(const std::string& uri) {
  // The search starts from the newest hint, so a link clicked twice uses its latest name; a
  // matching hint is used up.
  for (auto it = name_hints_.rbegin(); it != name_hints_.rend(); ++it) {
    if (it->first == uri) {
      std::string name = std::move(it->second);
      // std::next(it).base() is the forward iterator to the element it points at.
      name_hints_.erase(std::next(it).base());
      return name;
    }
  }
  return {};
}

DownloadFolder::~DownloadFolder() {
  // Reservations still open when the folder goes have their partial file and their empty
  // placeholder removed.
  for (const auto& destination : in_progress_) remove_unfinished(destination);
}

void DownloadFolder::track(WebKitDownload* download) {
  const char* uri = request_uri(download);
  // Downloads that is_interface_download rejects are logged and cancelled before any signal is
  // connected.
  if (!is_interface_download(uri ? uri : "", bundle_origin_)) {
    std::cerr << refused_download_line(uri ? uri : "") << std::endl;
    webkit_download_cancel(download);
    return;
  }
  // Only addresses under the bundle origin are marked; a blob download passes the check above but
  // stays unmarked and is written by WebKit.
  if (uri && g_str_has_prefix(uri, (bundle_origin_ + "/").c_str())) {
    g_object_set_data(G_OBJECT(download), kBundleKey, GINT_TO_POINTER(1));
  }
  // The handlers reach the folder through a raw this pointer, so the DownloadFolder must outlive
  // the downloads it tracks.
  g_signal_connect(download, "decide-destination", G_CALLBACK(&DownloadFolder::on_decide_destination), this);
  g_signal_connect(download, "finished", G_CALLBACK(&DownloadFolder::on_done), this);
  g_signal_connect(download, "failed", G_CALLBACK(&DownloadFolder::on_failed), this);
}

std::string DownloadFolder::reserve(const std::string& suggested, bool with_partial_file) {
  const std::string name = safe_download_name(suggested);
  // A candidate is taken if it exists on disk or is reserved by a running download; for WebKit
  // writes, it is also taken if a partial file sits beside it, which WebKit would replace.
  return free_download_path(downloads_directory(), name, [&](const std::filesystem::path& p) {
           return exists_on_disk(p) || in_progress_.count(p.string()) > 0 ||
                  (with_partial_file && exists_on_disk(partial_file(p.string())));
         })
      .string();
}

void DownloadFolder::save_from_bundle(WebKitDownload* download, const std::string& suggested) {
  // The handled flag turns a second call for the same download, from decide-destination and from
  // failed, into a no-op.
  if (g_object_get_data(G_OBJECT(download), kHandledKey)) return;
  g_object_set_data(G_OBJECT(download), kHandledKey, GINT_TO_POINTER(1));
  const char* uri = request_uri(download);
  const auto response = serve_(uri ? uri : "");
  // A missing file would otherwise be saved as the entry page under its name.
  if (!response || response->fallback) {
    std::cerr << "download refused: no file in the bundle is named " << (uri ? uri : "") << std::endl;
    return;
  }
  const std::string* body = &response->body;
  // The name is chosen in this order: a hint recorded for this address, then WebKit's suggestion,
  // then the last segment of the address.
  std::string name = take_name_hint(uri ? uri : "");
  if (name.empty()) name = suggested;
  if (name.empty()) name = name_from_uri(uri);
  // A name taken between reserve and the exclusive create means reserving again, up to 100 times;
  // any other write error ends the save.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = reserve(name, false);
    if (write_new_file(path, *body)) {
      std::cerr << "download saved: " << path << std::endl;
      return;
    }
    if (errno != EEXIST) {
      std::cerr << "download failed: cannot write " << path << ": " << g_strerror(errno) << std::endl;
      return;
    }
  }
}

gboolean DownloadFolder::on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer self_ptr) {
  const gboolean handled = guarded("download", FALSE, [&] { return decide_destination(download, suggested, self_ptr); });
  // Whatever went wrong, WebKit must not pick a place of its own.
  if (!handled) webkit_download_cancel(download);
  // TRUE tells WebKit the destination was dealt with here, even when the download was cancelled.
  return TRUE;
}

gboolean DownloadFolder::decide_destination(WebKitDownload* download, gchar* suggested, gpointer self_ptr) {
  auto* self = static_cast<DownloadFolder*>(self_ptr);
  if (g_object_get_data(G_OBJECT(download), kBundleKey)) {
    self->save_from_bundle(download, suggested ? suggested : "");
    // The body has already been written from the bundle, so WebKit's own transfer is cancelled.
    webkit_download_cancel(download);
    return TRUE;
  }
  const std::string path = self->reserve(suggested ? suggested : "", true);
  g_autofree char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (!uri) {
    webkit_download_cancel(download);
    return TRUE;
  }
  // The path is reserved before WebKit starts writing so that another download picks a different
  // name; the copy stored on the download lets release and failed find it.
  self->in_progress_.insert(path);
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
  guarded("download", [&] {
    // "finished" also follows a failure; only a file that is whole is reported.
    if (!g_object_get_data(G_OBJECT(download), kFailedKey)) {
      if (const auto* path = static_cast<const char*>(g_object_get_data(G_OBJECT(download), kDestinationKey))) {
        std::cerr << "download saved: " << path << std::endl;
      }
    }
    // The reservation is released whether or not the file is whole.
    static_cast<DownloadFolder*>(self_ptr)->release(download);
  });
}

void DownloadFolder::on_failed(WebKitDownload* download, GError* error, gpointer self_ptr) {
  guarded("download", [&] { failed(download, error, self_ptr); });
}

void DownloadFolder::failed(WebKitDownload* download, GError* error, gpointer self_ptr) {
  auto* self = static_cast<DownloadFolder*>(self_ptr);
  // Marked first, so the finished signal that follows does not report the file as saved.
  g_object_set_data(G_OBJECT(download), kFailedKey, GINT_TO_POINTER(1));
  if (g_object_get_data(G_OBJECT(download), kBundleKey)) {
    // WebKit gave up on the bundle address before asking for a name.
    self->save_from_bundle(download, "");
    return;
  }
  // A cancellation flagged as by the user is not logged as a failure, but the cleanup below still
  // runs.
  if (!g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
    std::cerr << "download failed: " << (error ? error->message : "unknown error") << std::endl;
  }
  if (const auto* path = static_cast<const char*>(g_object_get_data(G_OBJECT(download), kDestinationKey))) {
    // This removes the partial file and WebKit's empty placeholder under the final name.
    remove_unfinished(path);
  }
  self->release(download);
}

}  // namespace kovaplan
