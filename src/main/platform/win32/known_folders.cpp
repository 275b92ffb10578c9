/*
 * Resolves shell known folders to paths, creating a missing folder because of KF_FLAG_CREATE, and
 * throws with the folder's readable name when the shell cannot answer.
 */
#include "platform/win32/known_folders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <stdexcept>

namespace kovaplan {
namespace {

std::filesystem::path known_folder(REFKNOWNFOLDERID id, const char* name) {
  PWSTR path = nullptr;
  const HRESULT hr = SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path);
  if (FAILED(hr) || !path) {
    // The buffer is freed on failure too; CoTaskMemFree accepts null.
    CoTaskMemFree(path);
    throw std::runtime_error(std::string("cannot find the ") + name + " folder");
  }
  // The path is copied out before its shell buffer is freed.
  std::filesystem::path out(path);
  CoTaskMemFree(path);
  return out;
}

}  // namespace

std::filesystem::path local_app_data_folder() { return known_folder(FOLDERID_LocalAppData, "local application data"); }

std::filesystem::path downloads_folder() { return known_folder(FOLDERID_Downloads, "Downloads"); }

}  // namespace kovaplan
