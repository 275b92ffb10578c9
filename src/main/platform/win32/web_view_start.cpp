/*
 * Creates the WebView2 environment, then a controller for the window, then takes its view. Each
 * asynchronous step is started, and then the thread pumps the message loop until the completion
 * handler sets a flag. Results are written into locals captured by reference, which stay valid
 * because the handler runs during that pump. Any failure becomes a runtime_error naming the step
 * and the HRESULT in hex. A missing runtime first shows the user a message box. Document scripts
 * are added the same way, by counting completions.
 */
#include "platform/win32/web_view_start.h"

#include <cstdio>
#include <stdexcept>

#include "platform/win32/environment_options.h"
#include "platform/win32/wide.h"

namespace kovaplan {
namespace {

constexpr char kRuntimeAddress[] = "https://developer.microsoft.com/microsoft-edge/webview2/";

// Gives 0x followed by eight uppercase hex digits; for example, 0x1F gives "0x0000001F". Those ten
// characters and the terminator fit in the 16-byte buffer.
std::string hresult_text(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
  return text;
}

[[noreturn]] void fail(const char* step, HRESULT hr) {
  throw std::runtime_error(std::string("cannot create the web view: ") + step + " failed (" + hresult_text(hr) + ")");
}

// Runs the window's message loop until `done`; a quit while waiting ends
// start-up rather than being lost.
void pump_until(const bool& done) {
  MSG message;
  while (!done) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // GetMessageW returns 0 on WM_QUIT. The quit is posted again so that the outer message loop
    // still sees it, and then start-up is abandoned.
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      throw std::runtime_error("the window closed while the web view was starting");
    }
    if (got < 0) throw std::runtime_error("the message loop failed while the web view was starting");
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The missing-runtime code is checked both on the call's own result and on the completion result.
bool means_missing_runtime(HRESULT hr) { return hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND); }

[[noreturn]] void fail_without_runtime(const AppContext& context, HRESULT hr) {
  const std::wstring title = widen(context.package.product_name);
  // The box has no owner window, so it can show even if the main window is not yet visible.
  MessageBoxW(nullptr, missing_runtime_text(context).c_str(), title.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  throw std::runtime_error("the Microsoft Edge WebView2 Runtime is not installed (" + hresult_text(hr) +
                           "); get it from " + kRuntimeAddress);
}

ComPtr<ICoreWebView2Environment> create_environment(const std::filesystem::path& user_data,
                                                    const AppContext& context) {
  // The options pass the custom bundle scheme and its origin to the environment.
  const auto options =
      make_environment_options(widen(context.bundle_scheme), widen(context.bundle_origin));
  bool done = false;
  // The result stays E_PENDING until the handler writes it; success is taken only together with an
  // environment.
  HRESULT result = E_PENDING;
  ComPtr<ICoreWebView2Environment> environment;
  const auto handler = make_callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
      [&](HRESULT hr, ICoreWebView2Environment* created) {
        result = hr;
        if (SUCCEEDED(hr)) environment = ComPtr<ICoreWebView2Environment>::share(created);
        done = true;
        return S_OK;
      });
  const HRESULT hr =
      CreateCoreWebView2EnvironmentWithOptions(nullptr, user_data.wstring().c_str(), options.get(), handler.get());
  if (FAILED(hr)) {
    if (means_missing_runtime(hr)) fail_without_runtime(context, hr);
    fail("CreateCoreWebView2EnvironmentWithOptions", hr);
  }
  pump_until(done);
  if (means_missing_runtime(result)) fail_without_runtime(context, result);
  // A reported success that brings no environment is treated as E_POINTER.
  if (FAILED(result) || !environment) fail("the environment", FAILED(result) ? result : E_POINTER);
  return environment;
}

// Follows the same pattern as create_environment, with the window as the controller's parent;
// there is no missing-runtime check at this step.
ComPtr<ICoreWebView2Controller> create_controller(ICoreWebView2Environment* environment, HWND window) {
  bool done = false;
  HRESULT result = E_PENDING;
  ComPtr<ICoreWebView2Controller> controller;
  const auto handler = make_callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
      IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
      [&](HRESULT hr, ICoreWebView2Controller* created) {
        result = hr;
        if (SUCCEEDED(hr)) controller = ComPtr<ICoreWebView2Controller>::share(created);
        done = true;
        return S_OK;
      });
  const HRESULT hr = environment->CreateCoreWebView2Controller(window, handler.get());
  if (FAILED(hr)) fail("CreateCoreWebView2Controller", hr);
  pump_until(done);
  // As before, success with a null controller is reported as E_POINTER.
  if (FAILED(result) || !controller) fail("the controller", FAILED(result) ? result : E_POINTER);
  return controller;
}

}  // namespace

std::wstring missing_runtime_text(const AppContext& context) {
  const std::string product(context.package.product_name);
  return widen(product + " needs the Microsoft Edge WebView2 Runtime, which is missing on this computer.\n\n" +
               "Get the Evergreen Runtime from " + kRuntimeAddress + ", install it and start " + product +
               " again.");
}

// The steps must run in this order, since each one needs the previous result; the first failure
// throws and returns no WebView.
WebView start_web_view(HWND window, const std::filesystem::path& user_data, const AppContext& context) {
  WebView web;
  web.environment = create_environment(user_data, context);
  web.controller = create_controller(web.environment.get(), window);
  const HRESULT hr = web.controller->get_CoreWebView2(web.view.put());
  if (FAILED(hr) || !web.view) fail("get_CoreWebView2", FAILED(hr) ? hr : E_POINTER);
  return web;
}

void add_document_scripts(ICoreWebView2* view, const std::vector<std::string>& scripts) {
  // pending counts the completions still outstanding, and done turns true when the last one
  // arrives. An empty list starts done, so pump_until returns at once. If several scripts fail,
  // only the HRESULT of the last failure is kept.
  std::size_t pending = scripts.size();
  HRESULT failure = S_OK;
  bool done = pending == 0;
  for (const auto& script : scripts) {
    const auto handler = make_callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
        IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, [&](HRESULT hr, LPCWSTR) {
          if (FAILED(hr)) failure = hr;
          done = --pending == 0;
          return S_OK;
        });
    // Each script is converted to UTF-16 for the call, and scripts are registered in the order
    // given.
    const HRESULT hr = view->AddScriptToExecuteOnDocumentCreated(widen(script).c_str(), handler.get());
    if (FAILED(hr)) fail("AddScriptToExecuteOnDocumentCreated", hr);
  }
  pump_until(done);
  if (FAILED(failure)) fail("a page script", failure);
}

}  // namespace kovaplan
