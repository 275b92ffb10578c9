// Prints the target and the AppUserModelID of a shortcut file.
//   shortcut_probe.exe LINK
#include <windows.h>
#include <propsys.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>

namespace {
// PKEY_AppUserModel_ID
const PROPERTYKEY kAppUserModelId = {{0x9F4C2855, 0x9F79, 0x4B39, {0xA8, 0xD0, 0xE1, 0xD4, 0x2D, 0xE1, 0xD5, 0xF3}}, 5};
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  // The shell link is an in-process COM object, so COM is initialised on this thread first.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  IPropertyStore* store = nullptr;
  int status = 1;
  // The three calls short-circuit, so a failure at any step leaves status 1 and prints nothing.
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(argv[1], STGM_READ))) {
    wchar_t target[MAX_PATH]{};
    link->GetPath(target, MAX_PATH, nullptr, 0);
    std::printf("target=%ls\n", target);
    // Success needs only a loaded link; a missing or non-string app_id is not an error.
    status = 0;
    if (SUCCEEDED(link->QueryInterface(IID_IPropertyStore, reinterpret_cast<void**>(&store)))) {
      PROPVARIANT value;
      PropVariantInit(&value);
      if (SUCCEEDED(store->GetValue(kAppUserModelId, &value)) && value.vt == VT_LPWSTR) {
        std::printf("app_id=%ls\n", value.pwszVal);
      }
      // Frees any string GetValue allocated; the variant was initialised, so this also works when
      // GetValue failed.
      PropVariantClear(&value);
      store->Release();
    }
  }
  // Each pointer stays null unless its call succeeded, so only interfaces actually obtained are
  // released.
  if (file) file->Release();
  if (link) link->Release();
  CoUninitialize();
  return status;
}
