/*
 * Implements the doubles declared in doubles.h, together with a queue that makes them answer
 * asynchronously. Completion handlers are AddRef'd, queued with post and invoked later from a
 * thread timer. The host therefore sees each callback only after its own call has returned and its
 * message loop has run. Host calls are written into the WebView's vectors or the shared Record for
 * the scenario to read, and the first Navigate passes control to start_scenario.
 */
#include "doubles.h"

#include <cstring>
#include <deque>

namespace stand_in {

// Allocates with CoTaskMemAlloc, as COM out-strings are, so the caller frees the text with
// CoTaskMemFree. The terminator is copied too: L"ab" takes 3 wchar_t.
HRESULT copy_out(const std::wstring& text, LPWSTR* out) {
  if (!out) return E_POINTER;
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (!*out) return E_OUTOFMEMORY;
  std::memcpy(*out, text.c_str(), bytes);
  return S_OK;
}

Record& record() {
  static Record r;
  return r;
}

namespace {
std::deque<std::function<void()>>& queue() {
  static std::deque<std::function<void()>> q;
  return q;
}
// Each post makes its own timer, so each callback kills that timer and runs exactly one task from
// the front, keeping posting order. The task is moved out and popped before it runs, so it can
// post more.
void CALLBACK run_posted(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (queue().empty()) return;
  auto task = std::move(queue().front());
  queue().pop_front();
  task();
}
}  // namespace

void post(std::function<void()> task) {
  queue().push_back(std::move(task));
  // A null window and id 0 create a new thread timer whose callback runs only when this thread's
  // message loop dispatches WM_TIMER.
  SetTimer(nullptr, 0, 0, &run_posted);
}

Response::Response(IStream* content, int status, std::wstring reason, std::wstring headers)
    : Object({IID_ICoreWebView2WebResourceResponse}), status(status), reason(std::move(reason)), headers(std::move(headers)) {
  // With no stream the body stays empty; otherwise it is read in 4096-byte pieces until a read
  // fails or returns nothing.
  if (!content) return;
  char buffer[4096];
  ULONG read = 0;
  while (SUCCEEDED(content->Read(buffer, sizeof buffer, &read)) && read > 0) body.append(buffer, read);
}

HRESULT Response::get_StatusCode(int* out) { return out ? (*out = status, S_OK) : E_POINTER; }
HRESULT Response::get_ReasonPhrase(LPWSTR* out) { return copy_out(reason, out); }

HRESULT Environment::CreateCoreWebView2Controller(HWND parent,
                                                  ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  if (!handler) return E_POINTER;
  record().parent = parent;
  auto* view = new WebView();
  auto* controller = new Controller(view);
  record().view = view;
  record().controller = controller;
  // The extra reference keeps the handler alive until the posted call, which releases it.
  handler->AddRef();
  // The runtime answers later, from the message loop.
  post([handler, controller] {
    handler->Invoke(S_OK, controller);
    handler->Release();
  });
  return S_OK;
}

HRESULT Environment::CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                                               ICoreWebView2WebResourceResponse** response) {
  if (!response) return E_POINTER;
  *response = new Response(content, status, reason ? reason : L"", headers ? headers : L"");
  return S_OK;
}

Controller::Controller(WebView* view)
    : Object({IID_ICoreWebView2Controller, IID_ICoreWebView2Controller2, IID_ICoreWebView2Controller3,
              IID_ICoreWebView2Controller4}),
      view(view) {}

HRESULT Controller::get_CoreWebView2(ICoreWebView2** out) {
  if (!out) return E_POINTER;
  view->AddRef();
  *out = view;
  return S_OK;
}
HRESULT Controller::put_IsVisible(BOOL visible) { return record().visible = visible, S_OK; }
HRESULT Controller::put_Bounds(RECT bounds) { return record().bounds = bounds, S_OK; }
HRESULT Controller::Close() { return record().closed = true, S_OK; }
HRESULT Controller::put_AllowExternalDrop(BOOL allow) { return record().allow_external_drop = allow ? 1 : 0, S_OK; }

HRESULT WebView::get_Source(LPWSTR* uri) { return copy_out(source, uri); }

HRESULT WebView::Navigate(LPCWSTR uri) {
  if (!uri) return E_INVALIDARG;
  // Only the first navigation is recorded and starts the scenario; later calls succeed with no
  // effect.
  if (navigated.empty()) {
    navigated = uri;
    // Counts the document-creation scripts added so far: 2 if two were added before Navigate.
    scripts_at_navigation = scripts.size();
    source = uri;
    post(&start_scenario);
  }
  return S_OK;
}

HRESULT WebView::AddScriptToExecuteOnDocumentCreated(
    LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) {
  if (!script) return E_INVALIDARG;
  scripts.push_back(script);
  if (handler) {
    handler->AddRef();
    // The id handed back is the script's 1-based position as text, so the first script gets "1".
    post([handler, id = scripts.size()] {
      handler->Invoke(S_OK, std::to_wstring(id).c_str());
      handler->Release();
    });
  }
  return S_OK;
}

HRESULT WebView::ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) {
  executed.push_back(script ? script : L"");
  if (handler) {
    handler->AddRef();
    post([handler] {
      handler->Invoke(S_OK, L"null");
      handler->Release();
    });
  }
  return S_OK;
}

HRESULT WebView::AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT) {
  filters.push_back(uri ? uri : L"");
  return S_OK;
}

ResourceArgs::ResourceArgs(std::wstring uri)
    : Object({IID_ICoreWebView2WebResourceRequestedEventArgs}), request(new Request(std::move(uri))) {}

ResourceArgs::~ResourceArgs() {
  request->Release();
  if (response) response->Release();
}

HRESULT ResourceArgs::get_Request(ICoreWebView2WebResourceRequest** out) {
  if (!out) return E_POINTER;
  request->AddRef();
  *out = request;
  return S_OK;
}

HRESULT ResourceArgs::put_Response(ICoreWebView2WebResourceResponse* given) {
  if (!given) return E_INVALIDARG;
  // Only this runtime's own responses exist here.
  given->AddRef();
  // Adding a reference to the new response before releasing the old one keeps the count above zero
  // when the same response is put twice.
  if (response) response->Release();
  response = static_cast<Response*>(given);
  return S_OK;
}

}  // namespace stand_in
