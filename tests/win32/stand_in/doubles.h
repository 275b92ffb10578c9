/*
 * Declares COM objects that take the place of the WebView2 environment, controller, web view,
 * response and event arguments. Object<Stubs> adds reference counting and QueryInterface to a
 * class from interface_stubs.h, and each double overrides only the calls the host makes. Handlers
 * the host adds go into per-event Handlers lists, which the scenario fires with raise. raise
 * passes argument objects whose setters keep what the host answered. Record and the WebView's
 * public fields hold everything the host did, and post defers work to the host's message loop.
 */
#pragma once
// Test doubles of the WebView2 runtime's objects: they implement the SDK's
// own COM interfaces, record what the host calls and raise its events when
// the scenario asks.

#include <windows.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "interface_stubs.h"

namespace stand_in {

// Reference counting and QueryInterface over one interface chain.
template <class Stubs>
class Object : public Stubs {
 public:
  // The listed IIDs are the interfaces this object answers to, besides IUnknown.
  explicit Object(std::initializer_list<IID> iids) : iids_(iids) {}
  virtual ~Object() = default;

  // One pointer serves every listed IID because each Stubs class derives from a single interface
  // chain. For example, ICoreWebView2Controller4 extends Controller3, Controller2 and
  // ICoreWebView2Controller.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    bool known = IsEqualIID(iid, IID_IUnknown);
    for (const IID& own : iids_) known = known || IsEqualIID(iid, own);
    if (!known) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<Stubs*>(this);
    this->AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  // left comes from the decrement and not from the member, because the object may already be
  // deleted. The virtual destructor makes delete this destroy the whole double.
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::vector<IID> iids_;
  // Starts at 1: whoever creates the object holds the first reference.
  std::atomic<ULONG> refs_{1};
};

// A text for the host, allocated as the runtime would.
HRESULT copy_out(const std::wstring& text, LPWSTR* out);

// Handlers the host registered, one list per event; each holds a reference.
template <class Handler>
class Handlers {
 public:
  // Takes a reference to the handler. The token is the handler's 1-based position, so the third
  // handler added gets 3.
  HRESULT add(Handler* handler, EventRegistrationToken* token) {
    if (!handler || !token) return E_POINTER;
    handler->AddRef();
    list_.push_back(handler);
    token->value = static_cast<__int64>(list_.size());
    return S_OK;
  }
  // Calls every handler in the order they were added and ignores their HRESULTs; sender and args
  // stay owned by the caller.
  template <class Sender, class Args>
  void raise(Sender* sender, Args* args) {
    for (Handler* h : list_) h->Invoke(sender, args);
  }
  // The number of handlers added; it never decreases, as nothing removes one.
  std::size_t size() const { return list_.size(); }

 private:
  std::vector<Handler*> list_;  // kept for the process's life
};

// Keeps what the host passed to CreateWebResourceResponse, so the scenario can inspect it after
// put_Response.
class Response final : public Object<WebResourceResponseStubs> {
 public:
  Response(IStream* content, int status, std::wstring reason, std::wstring headers);
  HRESULT STDMETHODCALLTYPE get_StatusCode(int* status) override;
  HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR* reason) override;

  int status;
  std::wstring reason;
  std::wstring headers;
  // The whole content stream, read once by the constructor.
  std::string body;
};

// Answers only controller creation and response creation; every other environment call returns
// E_NOTIMPL from EnvironmentStubs.
class Environment final : public Object<EnvironmentStubs> {
 public:
  Environment() : Object({IID_ICoreWebView2Environment}) {}
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                                                      ICoreWebView2WebResourceResponse** response) override;
};

class WebView;

// Records visibility, bounds, closing and external drop in Record, without acting on any window.
class Controller final : public Object<ControllerStubs> {
 public:
  explicit Controller(WebView* view);
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** view) override;
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override;
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override;
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close() override;
  HRESULT STDMETHODCALLTYPE put_AllowExternalDrop(BOOL allow) override;

  // The constructor takes no reference to the view; get_CoreWebView2 adds one for each caller.
  WebView* view;
};

// Answers the four ICoreWebView2 versions up to _4. Its add_ methods file handlers into the lists
// below; the matching remove_ methods stay at E_NOTIMPL.
class WebView final : public Object<WebViewStubs> {
 public:
  WebView()
      : Object({IID_ICoreWebView2, IID_ICoreWebView2_2, IID_ICoreWebView2_3, IID_ICoreWebView2_4}) {}

  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT) override;
  // Succeeds without recording anything.
  HRESULT STDMETHODCALLTYPE Reload() override { return S_OK; }

  HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* h,
                                                   EventRegistrationToken* t) override {
    return navigation_starting.add(h, t);
  }
  HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(ICoreWebView2NavigationStartingEventHandler* h,
                                                        EventRegistrationToken* t) override {
    return frame_navigation_starting.add(h, t);
  }
  HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* h,
                                                   EventRegistrationToken* t) override {
    return new_window_requested.add(h, t);
  }
  HRESULT STDMETHODCALLTYPE add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* h,
                                                     EventRegistrationToken* t) override {
    return web_resource_requested.add(h, t);
  }
  HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* h,
                                                   EventRegistrationToken* t) override {
    return web_message_received.add(h, t);
  }
  HRESULT STDMETHODCALLTYPE add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler* h,
                                                 EventRegistrationToken* t) override {
    return download_starting.add(h, t);
  }
  HRESULT STDMETHODCALLTYPE add_WindowCloseRequested(ICoreWebView2WindowCloseRequestedEventHandler* h,
                                                     EventRegistrationToken* t) override {
    return window_close_requested.add(h, t);
  }
  HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* h,
                                              EventRegistrationToken* t) override {
    return process_failed.add(h, t);
  }

  Handlers<ICoreWebView2NavigationStartingEventHandler> navigation_starting;
  // Uses the same handler type as navigation_starting but keeps a separate list, so frame and
  // top-level navigations are fired apart.
  Handlers<ICoreWebView2NavigationStartingEventHandler> frame_navigation_starting;
  Handlers<ICoreWebView2NewWindowRequestedEventHandler> new_window_requested;
  Handlers<ICoreWebView2WebResourceRequestedEventHandler> web_resource_requested;
  Handlers<ICoreWebView2WebMessageReceivedEventHandler> web_message_received;
  Handlers<ICoreWebView2DownloadStartingEventHandler> download_starting;
  Handlers<ICoreWebView2WindowCloseRequestedEventHandler> window_close_requested;
  Handlers<ICoreWebView2ProcessFailedEventHandler> process_failed;

  // Returned by get_Source; set only by the first Navigate.
  std::wstring source;
  std::vector<std::wstring> scripts;         // added for document creation, in order
  std::vector<std::wstring> executed;        // ExecuteScript, in order
  // Filter URIs in the order added; a null URI is kept as an empty string, and the resource
  // context is dropped.
  std::vector<std::wstring> filters;
  std::wstring navigated;                    // the first Navigate
  // How many entries of scripts existed when the first Navigate ran; any entries after that index
  // were added later.
  std::size_t scripts_at_navigation = 0;
};

// --- event arguments --------------------------------------------------------

class Request final : public Object<WebResourceRequestStubs> {
 public:
  // A request whose method is always GET and whose URI is fixed at construction.
  explicit Request(std::wstring uri) : Object({IID_ICoreWebView2WebResourceRequest}), uri(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override { return copy_out(uri, out); }
  HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* out) override { return copy_out(L"GET", out); }
  std::wstring uri;
};

// Owns one reference to its Request from construction and one to any Response put on it; the
// destructor releases both.
class ResourceArgs final : public Object<WebResourceRequestedArgsStubs> {
 public:
  explicit ResourceArgs(std::wstring uri);
  ~ResourceArgs() override;
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** out) override;
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) override;
  // Every request is reported as a document load.
  HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* out) override {
    return out ? (*out = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT, S_OK) : E_POINTER;
  }
  Request* request;
  Response* response = nullptr;
};

// The scenario supplies the sender's source and the text; TryGetWebMessageAsString returns that
// text unchanged.
class MessageArgs final : public Object<WebMessageArgsStubs> {
 public:
  MessageArgs(std::wstring source, std::wstring text)
      : Object({IID_ICoreWebView2WebMessageReceivedEventArgs}), source(std::move(source)), text(std::move(text)) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* out) override { return copy_out(source, out); }
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* out) override { return copy_out(text, out); }
  std::wstring source, text;
};

class NavigationArgs final : public Object<NavigationStartingArgsStubs> {
 public:
  explicit NavigationArgs(std::wstring uri) : Object({IID_ICoreWebView2NavigationStartingEventArgs}), uri(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override { return copy_out(uri, out); }
  // After raising the event, cancel shows whether the host refused the navigation.
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override { return cancel = value, S_OK; }
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* out) override { return out ? (*out = cancel, S_OK) : E_POINTER; }
  std::wstring uri;
  BOOL cancel = FALSE;
};

class NewWindowArgs final : public Object<NewWindowArgsStubs> {
 public:
  explicit NewWindowArgs(std::wstring uri) : Object({IID_ICoreWebView2NewWindowRequestedEventArgs}), uri(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override { return copy_out(uri, out); }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override { return handled = value, S_OK; }
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* out) override { return out ? (*out = handled, S_OK) : E_POINTER; }
  // Only notes that a window was supplied; the pointer is neither stored nor referenced.
  HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2*) override { return new_window_set = true, S_OK; }
  std::wstring uri;
  BOOL handled = FALSE;
  bool new_window_set = false;
};

class DownloadArgs final : public Object<DownloadStartingArgsStubs> {
 public:
  explicit DownloadArgs(std::wstring path) : Object({IID_ICoreWebView2DownloadStartingEventArgs}), path(std::move(path)) {}
  HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* out) override { return copy_out(path, out); }
  // A null path is stored as an empty string.
  HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR value) override { return path = value ? value : L"", S_OK; }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override { return cancel = value, S_OK; }
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* out) override { return out ? (*out = cancel, S_OK) : E_POINTER; }
  std::wstring path;
  BOOL cancel = FALSE;
};

// What the host did, for the scenario.
struct Record {
  std::wstring user_data_folder;
  std::vector<std::wstring> schemes;  // "name secure authority"
  HWND parent = nullptr;
  // Raw pointers set by CreateCoreWebView2Controller; Record takes no reference of its own.
  Controller* controller = nullptr;
  WebView* view = nullptr;
  Environment* environment = nullptr;
  // The last values the host passed to put_IsVisible and put_Bounds.
  BOOL visible = FALSE;
  RECT bounds{};
  // put_AllowExternalDrop stores 1 or 0, so -1 remains only if the host never called it.
  int allow_external_drop = -1;  // unset
  bool closed = false;
};
// The single process-wide Record, created on first use.
Record& record();

// Runs `task` later on the host's UI thread, from its own message loop.
void post(std::function<void()> task);

// Called at the first navigation: the scenario takes over from there.
void start_scenario();

}  // namespace stand_in
