// Waits for a message box with the given title, prints its text and presses
// its OK button: what a user without the WebView2 runtime sees and does.
//   message_box_reader.exe TITLE SECONDS
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Search {
  const wchar_t* title;
  HWND found = nullptr;
};

BOOL CALLBACK find_box(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  wchar_t title[256]{}, class_name[64]{};
  GetWindowTextW(window, title, 256);
  GetClassNameW(window, class_name, 64);
  // #32770 is the dialog class every message box has.
  if (std::wcscmp(class_name, L"#32770") == 0 && std::wcscmp(title, search->title) == 0 && IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK collect_text(HWND child, LPARAM data) {
  wchar_t class_name[64]{};
  GetClassNameW(child, class_name, 64);
  if (_wcsicmp(class_name, L"Static") == 0) {
    wchar_t text[2048]{};
    GetWindowTextW(child, text, 2048);
    reinterpret_cast<std::wstring*>(data)->append(text);
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: message_box_reader TITLE SECONDS\n");
    return 2;
  }
  Search search{argv[1]};
  const ULONGLONG deadline = GetTickCount64() + 1000ULL * std::wcstoul(argv[2], nullptr, 10);
  while (!search.found && GetTickCount64() < deadline) {
    EnumWindows(&find_box, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(100);
  }
  if (!search.found) {
    std::fprintf(stderr, "no message box appeared\n");
    return 1;
  }
  std::wstring text;
  EnumChildWindows(search.found, &collect_text, reinterpret_cast<LPARAM>(&text));
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
  std::printf("%s\n", utf8.c_str());
  std::fflush(stdout);
  PostMessageW(search.found, WM_COMMAND, IDOK, 0);
  return 0;
}
