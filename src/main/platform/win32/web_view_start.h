#pragma once
// Creating the WebView2 environment, controller and view, waiting on the
// window's message loop for each step so that start-up either yields a view
// or throws.

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/webview2.h"

namespace kovaplan {

struct WebView {
  ComPtr<ICoreWebView2Environment> environment;
  ComPtr<ICoreWebView2Controller> controller;
  ComPtr<ICoreWebView2> view;
};

// Throws std::runtime_error naming the step and its HRESULT; when no
// WebView2 runtime is installed it first tells the user in a message box.
WebView start_web_view(HWND window, const std::filesystem::path& user_data, const AppContext& context);

// Adds the scripts in order and returns once the view has taken them all.
void add_document_scripts(ICoreWebView2* view, const std::vector<std::string>& scripts);

// The message box text for a machine without the runtime.
std::wstring missing_runtime_text(const AppContext& context);

}  // namespace kovaplan
