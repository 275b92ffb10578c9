// Win32 + WebView2 backend: the frameless main window and its web view.
#include <windows.h>
#include <shobjidl.h>

#include <deque>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <stdexcept>

#include "bridge/page_bridge.h"
#include "bridge/protocol.h"
#include "core/reload_budget.h"
#include "engine/engine.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/known_folders.h"
#include "platform/win32/main_window.h"
#include "platform/win32/page_scripts.h"
#include "platform/win32/web_view_events.h"
#include "platform/win32/web_view_start.h"
#include "platform/win32/wide.h"

namespace kovaplan {
namespace {

std::string take_text(LPWSTR text) {
  std::string out = text ? narrow(text) : std::string();
  CoTaskMemFree(text);
  return out;
}

std::filesystem::path create_profile_folder(const AppContext& context) {
  const auto folder = local_app_data_folder() / widen(context.profile_folder_name);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw std::runtime_error("cannot create the profile folder " + narrow(folder.wstring()) + ": " + error.message());
  return folder;
}

class ComApartment {
 public:
  ComApartment() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(hr)) throw std::runtime_error("cannot initialise COM");
  }
  ~ComApartment() { CoUninitialize(); }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
};

class Win32Engine final : public Engine {
 public:
  Win32Engine(const AppContext& context, const std::string& run_key, const StartOptions&) : context_(context) {
    // Ties the taskbar button to the Start-menu shortcut, which carries the same identifier.
    SetCurrentProcessExplicitAppUserModelID(widen(context.package.identifier).c_str());
    events_.resized = [this] { fit_web_view(); };
    events_.moved = [this] {
      if (web_.controller) web_.controller->NotifyParentWindowPositionChanged();
    };
    events_.dispatched = [this] { drain_dispatched(); };
    events_.destroyed = [this] {
      if (web_.controller) web_.controller->Close();
      set_dispatch_window(nullptr);
      window_ = nullptr;
      PostQuitMessage(0);
    };
    window_ = create_main_window(GetModuleHandleW(nullptr), context.main_window(), &events_);
    set_dispatch_window(window_);
    try {
      const auto profile = create_profile_folder(context);
      web_ = start_web_view(window_, profile, context);
      set_up_web_view(run_key);
    } catch (...) {
      close_window();
      throw;
    }
    show_main_window(window_, context.main_window());
  }

  ~Win32Engine() override { close_window(); }

 private:
  void close_window() {
    if (window_) DestroyWindow(window_);
    // A quit posted by the closing window belongs to no loop any more.
    MSG message;
    PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }

  void set_up_web_view(const std::string& run_key) {
    ICoreWebView2* view = web_.view.get();
    ComPtr<ICoreWebView2Settings> settings;
    if (SUCCEEDED(view->get_Settings(settings.put())) && settings) settings->put_IsStatusBarEnabled(FALSE);
    // A dropped link or file never replaces the interface.
    if (auto controller4 = web_.controller.query<ICoreWebView2Controller4>(IID_ICoreWebView2Controller4)) {
      controller4->put_AllowExternalDrop(FALSE);
    }
    const std::string origin(context_.bundle_origin);
    serve_bundle(view, web_.environment.get(), context_);
    lock_navigation(view, origin);
    place_downloads(view);
    listen_for_messages(view, origin);
    EventRegistrationToken token{};
    view->add_WindowCloseRequested(make_callback<ICoreWebView2WindowCloseRequestedEventHandler>(
                                       IID_ICoreWebView2WindowCloseRequestedEventHandler,
                                       [this](ICoreWebView2*, IUnknown*) {
                                         do_close();
                                         return S_OK;
                                       })
                                       .get(),
                                   &token);
    view->add_ProcessFailed(make_callback<ICoreWebView2ProcessFailedEventHandler>(
                                IID_ICoreWebView2ProcessFailedEventHandler,
                                [this](ICoreWebView2* sender, ICoreWebView2ProcessFailedEventArgs* args) {
                                  COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
                                  args->get_ProcessFailedKind(&kind);
                                  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED) {
                                    on_render_process_exited(sender);
                                  }
                                  return S_OK;
                                })
                                .get(),
                            &token);
    // Edge listeners first: a press on a drag region must still report itself.
    add_document_scripts(view, {webview_edge_script(), webview_relay_script(), page_bridge_script(run_key, context_)});
    fit_web_view();
    web_.controller->put_IsVisible(TRUE);
    const std::wstring start = widen(origin + "/");
    const HRESULT hr = view->Navigate(start.c_str());
    if (FAILED(hr)) throw std::runtime_error("cannot load the interface");
  }

  void on_render_process_exited(ICoreWebView2* view) {
    if (reloads_.allow(ReloadBudget::Clock::now())) {
      std::cerr << "the web content process ended; reloading the interface" << std::endl;
      view->Reload();
      return;
    }
    // A page that keeps killing it would otherwise loop for ever.
    failure_ = "the web content process ended " + std::to_string(kReloadsPerWindow + 1) + " times within a minute";
    // Not from inside the view's own event: the window goes once it has returned.
    PostMessageW(window_, WM_CLOSE, 0, 0);
  }

  // Only the top-level document reaches this event (frames have their own);
  // a document of another origin only ever counts as an edge notice.
  void listen_for_messages(ICoreWebView2* view, const std::string& origin) {
    EventRegistrationToken token{};
    view->add_WebMessageReceived(
        make_callback<ICoreWebView2WebMessageReceivedEventHandler>(
            IID_ICoreWebView2WebMessageReceivedEventHandler,
            [this, origin](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
              LPWSTR source = nullptr;
              args->get_Source(&source);
              const MessageSource from = is_same_origin(take_text(source), origin) ? MessageSource::kTopPageBridge
                                                                                   : MessageSource::kAnyFrame;
              LPWSTR text = nullptr;
              // Not a text message: unreadable.
              const std::string message = SUCCEEDED(args->TryGetWebMessageAsString(&text)) ? take_text(text) : "";
              if (message_handler_) message_handler_(message, from);
              return S_OK;
            })
            .get(),
        &token);
  }

  void fit_web_view() {
    if (!web_.controller || !window_) return;
    RECT bounds{};
    GetClientRect(window_, &bounds);
    web_.controller->put_Bounds(bounds);
  }

  // --- hooks ----------------------------------------------------------------

  void do_minimize() override {
    if (window_) ShowWindow(window_, SW_MINIMIZE);
  }

  void do_set_maximized(bool maximized) override {
    if (window_) ShowWindow(window_, maximized ? SW_MAXIMIZE : SW_RESTORE);
  }

  bool do_is_maximized() const override { return window_ && IsZoomed(window_); }

  void do_close() override {
    if (window_) DestroyWindow(window_);
  }

  // Both moves need the press still held: one started after the release
  // would make the window follow the pointer until the next click. The web
  // view's own window holds the press, so the system takes it over as if
  // the frame had been pressed.
  void begin_frame_drag(LRESULT hit) {
    if (!window_ || (GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0) return;
    POINT p{};
    GetCursorPos(&p);
    ReleaseCapture();
    PostMessageW(window_, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(p.x, p.y));
  }

  void do_start_dragging() override { begin_frame_drag(HTCAPTION); }

  void do_start_resize(ResizeEdge edge) override { begin_frame_drag(hit_test_code(edge)); }

  // The web view draws its own cursor over the whole client area.
  void do_show_resize_cursor(std::optional<ResizeEdge>) override {}

  ScreenPoint do_pointer_position() const override {
    POINT p{};
    GetCursorPos(&p);
    return {p.x, p.y};
  }

  // The press itself reaches only the web view's process; the notice comes
  // straight after it, so the pointer stands in.
  ScreenPoint do_press_position() const override { return do_pointer_position(); }

  ScreenRect do_window_rect() const override {
    RECT r{};
    if (window_) GetWindowRect(window_, &r);
    return {r.left, r.top, r.right, r.bottom};
  }

  double do_dpi() const override { return window_ ? GetDpiForWindow(window_) : USER_DEFAULT_SCREEN_DPI; }

  void do_eval_script(const std::string& script) override {
    if (web_.view) web_.view->ExecuteScript(widen(script).c_str(), nullptr);
  }

  std::string do_page_url() const override {
    LPWSTR source = nullptr;
    if (!web_.view || FAILED(web_.view->get_Source(&source))) return "";
    return take_text(source);
  }

  void do_set_message_handler(MessageHandler handler) override { message_handler_ = std::move(handler); }

  int do_run() override {
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (!failure_.empty()) throw std::runtime_error(failure_);
    return got < 0 ? 1 : static_cast<int>(message.wParam);
  }

  void do_dispatch(std::function<void()> task) override {
    std::lock_guard lock(dispatch_mutex_);
    const bool wake = dispatched_.empty();
    dispatched_.push_back(std::move(task));
    if (wake && dispatch_window_) PostMessageW(dispatch_window_, kDispatchMessage, 0, 0);
  }

  void set_dispatch_window(HWND window) {
    std::lock_guard lock(dispatch_mutex_);
    dispatch_window_ = window;
  }

  void drain_dispatched() {
    for (;;) {
      std::function<void()> task;
      {
        std::lock_guard lock(dispatch_mutex_);
        if (dispatched_.empty()) return;
        task = std::move(dispatched_.front());
        dispatched_.pop_front();
      }
      try {
        task();
      } catch (const std::exception& error) {
        std::cerr << "window operation failed: " << error.what() << std::endl;
      }
    }
  }

  const AppContext& context_;
  ComApartment com_;
  MainWindowEvents events_;
  HWND window_ = nullptr;
  WebView web_;
  MessageHandler message_handler_;
  ReloadBudget reloads_;
  std::string failure_;  // why the run ends in the fatal path
  std::mutex dispatch_mutex_;
  HWND dispatch_window_ = nullptr;  // the window while it exists; worker threads post to it
  std::deque<std::function<void()>> dispatched_;
};

}  // namespace

std::unique_ptr<Engine> create_engine(const AppContext& context, const std::string& run_key,
                                      const StartOptions& options) {
  return std::make_unique<Win32Engine>(context, run_key, options);
}

}  // namespace kovaplan
