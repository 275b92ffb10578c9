#include "platform/gtk/gtk_engine.h"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <deque>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "bridge/page_bridge.h"
#include "platform/gtk/downloads.h"
#include "platform/gtk/engine_tuning.h"

namespace kovaplan {
namespace {

template <class T>
struct GObjectDeleter {
  void operator()(T* p) const {
    if (p) g_object_unref(p);
  }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

GdkWindowEdge to_gdk_edge(ResizeEdge edge) {
  switch (edge) {
    case ResizeEdge::kLeft: return GDK_WINDOW_EDGE_WEST;
    case ResizeEdge::kRight: return GDK_WINDOW_EDGE_EAST;
    case ResizeEdge::kTop: return GDK_WINDOW_EDGE_NORTH;
    case ResizeEdge::kBottom: return GDK_WINDOW_EDGE_SOUTH;
    case ResizeEdge::kTopLeft: return GDK_WINDOW_EDGE_NORTH_WEST;
    case ResizeEdge::kTopRight: return GDK_WINDOW_EDGE_NORTH_EAST;
    case ResizeEdge::kBottomLeft: return GDK_WINDOW_EDGE_SOUTH_WEST;
    case ResizeEdge::kBottomRight: return GDK_WINDOW_EDGE_SOUTH_EAST;
  }
  return GDK_WINDOW_EDGE_SOUTH_EAST;
}

const char* cursor_name(ResizeEdge edge) {
  switch (edge) {
    case ResizeEdge::kLeft: return "w-resize";
    case ResizeEdge::kRight: return "e-resize";
    case ResizeEdge::kTop: return "n-resize";
    case ResizeEdge::kBottom: return "s-resize";
    case ResizeEdge::kTopLeft: return "nw-resize";
    case ResizeEdge::kTopRight: return "ne-resize";
    case ResizeEdge::kBottomLeft: return "sw-resize";
    case ResizeEdge::kBottomRight: return "se-resize";
  }
  return "default";
}

bool opens_in_system_browser(const char* uri) {
  if (!uri) return false;
  g_autofree char* scheme = g_uri_parse_scheme(uri);
  if (!scheme) return false;
  return g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0 ||
         g_ascii_strcasecmp(scheme, "mailto") == 0;
}

class GtkEngine final : public Engine {
 public:
  GtkEngine(const AppContext& context, const std::string& run_key, const StartOptions& options)
      : context_(context),
        options_(options),
        downloads_(std::string(context.bundle_origin), [&context](const std::string& url) -> std::optional<std::string> {
          std::ostringstream ignored;  // a download names a real file; no fallback line
          auto response = context.serve_asset(url, ignored);
          if (!response) return std::nullopt;
          return std::move(response->body);
        }) {
    GError* error = nullptr;
    // No command line reaches GTK: the program takes none of its own.
    if (!gtk_init_with_args(nullptr, nullptr, nullptr, nullptr, nullptr, &error)) {
      std::string cause = error ? error->message : "cannot initialise GTK";
      g_clear_error(&error);
      throw std::runtime_error(cause);
    }
    if (!gdk_display_get_default()) throw std::runtime_error("no display available");
    create_window();
    create_web_view(run_key);
  }

  ~GtkEngine() override {
    if (window_) gtk_widget_destroy(window_);
  }

 private:
  // --- construction -------------------------------------------------------

  void create_window() {
    const auto& config = context_.main_window();
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    std::string title(config.title);
    gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
    gtk_window_set_decorated(GTK_WINDOW(window_), config.decorations);
    gtk_window_set_resizable(GTK_WINDOW(window_), config.resizable);
    gtk_window_set_default_size(GTK_WINDOW(window_), config.width, config.height);
    GdkGeometry hints{};
    hints.min_width = config.min_width;
    hints.min_height = config.min_height;
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);
    if (config.center) gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    gtk_window_set_keep_above(GTK_WINDOW(window_), config.always_on_top);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window_), config.skip_taskbar);
    gtk_window_set_accept_focus(GTK_WINDOW(window_), TRUE);
    gtk_window_set_focus_on_map(GTK_WINDOW(window_), config.focus);
    gtk_window_set_deletable(GTK_WINDOW(window_), config.closable);

    const auto& icon = context_.icon;
    GBytes* bytes = g_bytes_new_static(icon.rgba.data(), icon.rgba.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4);
    g_bytes_unref(bytes);
    gtk_window_set_icon(GTK_WINDOW(window_), pixbuf);
    g_object_unref(pixbuf);

    g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                       auto* engine = static_cast<GtkEngine*>(self);
                       engine->window_ = nullptr;
                       engine->view_ = nullptr;
                       gtk_main_quit();
                     }),
                     this);
  }

  void create_web_view(const std::string& run_key) {
    profile_dir_ = (std::filesystem::path(g_get_user_data_dir()) / std::string(context_.profile_folder_name)).string();
    g_mkdir_with_parents(profile_dir_.c_str(), 0700);

    tune_before_context();
    GObjectPtr<WebKitWebsiteDataManager> data(webkit_website_data_manager_new(
        "base-data-directory", profile_dir_.c_str(), "base-cache-directory", profile_dir_.c_str(), nullptr));
    web_context_.reset(webkit_web_context_new_with_website_data_manager(data.get()));
    WebKitWebContext* ctx = web_context_.get();
    tune_context(ctx);

    std::string scheme(context_.bundle_scheme);
    webkit_web_context_register_uri_scheme(ctx, scheme.c_str(), &GtkEngine::on_scheme_request, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(ctx);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

    g_signal_connect(ctx, "download-started", G_CALLBACK(&GtkEngine::on_download_started), this);

    if (options_.automation) {
      webkit_web_context_set_automation_allowed(ctx, TRUE);
      g_signal_connect(ctx, "automation-started", G_CALLBACK(&GtkEngine::on_automation_started), this);
    }

    GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
    // Edge listeners first: a press on a drag region must still report itself.
    add_user_script(content.get(), edge_listener_script(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, nullptr);
    const std::string allow = std::string(context_.bundle_origin) + "/*";
    const char* allow_list[] = {allow.c_str(), nullptr};
    add_user_script(content.get(), page_bridge_script(run_key, context_), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, allow_list);
    const std::string channel(kMessageChannel);
    g_signal_connect(content.get(), ("script-message-received::" + channel).c_str(),
                     G_CALLBACK(&GtkEngine::on_script_message), this);
    webkit_user_content_manager_register_script_message_handler(content.get(), channel.c_str());

    GObjectPtr<WebKitSettings> settings(webkit_settings_new());
    configure_settings(settings.get());

    view_ = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", ctx, "user-content-manager", content.get(),
                                    "settings", settings.get(), "is-controlled-by-automation",
                                    static_cast<gboolean>(options_.automation), nullptr));
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&GtkEngine::on_decide_policy), this);
    g_signal_connect(view_, "create", G_CALLBACK(&GtkEngine::on_create), this);
    // The page (or an automation session ending) asks to close the view.
    g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                       static_cast<GtkEngine*>(self)->do_close();
                     }),
                     this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&GtkEngine::on_web_process_terminated), this);
    gtk_container_add(GTK_CONTAINER(window_), view_);

    const std::string start = std::string(context_.bundle_origin) + "/";
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), start.c_str());

    if (context_.main_window().visible) {
      gtk_widget_show_all(window_);
      if (context_.main_window().focus) {
        gtk_window_present(GTK_WINDOW(window_));
        gtk_widget_grab_focus(view_);
      }
    }
  }

  void configure_settings(WebKitSettings* settings) {
    configure_engine_settings(settings);
    if (options_.automation) {
      // Test builds: the page's console reaches the process output, where the
      // end-to-end suite reads the bridge's warnings.
      webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
    }
  }

  static void add_user_script(WebKitUserContentManager* content, const std::string& source,
                              WebKitUserContentInjectedFrames frames, const char* const* allow_list) {
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), frames, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                                      allow_list, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }

  // --- web view callbacks --------------------------------------------------

  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self_ptr) {
    auto* self = static_cast<GtkEngine*>(self_ptr);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    auto response = self->context_.serve_asset(uri ? uri : "", std::cerr);
    if (!response) {
      GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "nothing in the bundle answers %s", uri);
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    auto* body = new std::string(std::move(response->body));
    GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                               [](gpointer p) { delete static_cast<std::string*>(p); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* reply = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(reply, 200, nullptr);
    webkit_uri_scheme_response_set_content_type(reply, response->content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    const std::string origin(self->context_.bundle_origin);
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", origin.c_str());
    soup_message_headers_append(headers, "Content-Type", response->content_type.c_str());
    webkit_uri_scheme_response_set_http_headers(reply, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, reply);
    g_object_unref(reply);
    g_object_unref(stream);
    g_bytes_unref(bytes);
  }

  static void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self_ptr) {
    auto* self = static_cast<GtkEngine*>(self_ptr);
    if (!self->message_handler_) return;
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_string(value)) {
      self->message_handler_("");  // not a text message: unreadable
      return;
    }
    g_autofree char* text = jsc_value_to_string(value);
    self->message_handler_(text ? text : "");
  }

  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer) {
    switch (type) {
      case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (opens_in_system_browser(uri)) open_in_system_browser(uri);
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
      case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        g_autofree char* scheme = uri ? g_uri_parse_scheme(uri) : nullptr;
        // A file dropped onto the page would otherwise replace the interface.
        if (scheme && g_ascii_strcasecmp(scheme, "file") == 0) {
          webkit_policy_decision_ignore(decision);
          return TRUE;
        }
        return FALSE;
      }
      case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
        auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        if (!webkit_response_policy_decision_is_mime_type_supported(response_decision)) {
          webkit_policy_decision_download(decision);
          return TRUE;
        }
        return FALSE;
      }
      default:
        return FALSE;
    }
  }

  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (opens_in_system_browser(uri)) open_in_system_browser(uri);
    return nullptr;
  }

  static void open_in_system_browser(const char* uri) {
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
      std::cerr << "cannot open " << uri << " in the system browser: " << (error ? error->message : "unknown error")
                << std::endl;
      g_clear_error(&error);
    }
  }

  static void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer) {
    std::cerr << "the web content process ended ("
              << (reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "out of memory or terminated")
              << "); reloading the interface" << std::endl;
    webkit_web_view_reload(view);
  }

  static void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer self_ptr) {
    static_cast<GtkEngine*>(self_ptr)->downloads_.track(download);
  }

  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self_ptr) {
    auto* self = static_cast<GtkEngine*>(self_ptr);
    WebKitApplicationInfo* info = webkit_application_info_new();
    std::string name(self->context_.package.product_name);
    webkit_application_info_set_name(info, name.c_str());
    const auto& v = self->context_.package.semver;
    webkit_application_info_set_version(info, v.major, v.minor, v.patch);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(+[](WebKitAutomationSession*, gpointer p) -> WebKitWebView* {
                       auto* engine = static_cast<GtkEngine*>(p);
                       return engine->view_ ? WEBKIT_WEB_VIEW(engine->view_) : nullptr;
                     }),
                     self);
  }

  // --- hooks ----------------------------------------------------------------

  GdkWindow* gdk_window() const { return window_ ? gtk_widget_get_window(window_) : nullptr; }

  GdkDevice* pointer() const {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    return seat ? gdk_seat_get_pointer(seat) : nullptr;
  }

  bool primary_button_down() const {
    GdkWindow* w = gdk_window();
    GdkDevice* device = pointer();
    if (!w || !device) return false;
    GdkModifierType mask{};
    gdk_device_get_state(device, w, nullptr, &mask);
    return (mask & GDK_BUTTON1_MASK) != 0;
  }

  int scale() const { return window_ ? gtk_widget_get_scale_factor(window_) : 1; }

  void do_minimize() override {
    if (window_) gtk_window_iconify(GTK_WINDOW(window_));
  }

  void do_set_maximized(bool maximized) override {
    if (!window_) return;
    if (maximized) gtk_window_maximize(GTK_WINDOW(window_));
    else gtk_window_unmaximize(GTK_WINDOW(window_));
  }

  bool do_is_maximized() const override { return window_ && gtk_window_is_maximized(GTK_WINDOW(window_)); }

  void do_close() override {
    if (window_) gtk_widget_destroy(window_);
  }

  // Both drags need the press still held: a move started after the release
  // would make the window follow the pointer until the next click.
  void do_start_dragging() override {
    if (!window_ || !primary_button_down()) return;
    int x = 0, y = 0;
    gdk_device_get_position(pointer(), nullptr, &x, &y);
    gtk_window_begin_move_drag(GTK_WINDOW(window_), 1, x, y, GDK_CURRENT_TIME);
  }

  void do_start_resize(ResizeEdge edge) override {
    if (!window_ || !primary_button_down()) return;
    int x = 0, y = 0;
    gdk_device_get_position(pointer(), nullptr, &x, &y);
    // The web view holds the implicit grab of the press; the window manager
    // can only take over once it is released.
    gdk_seat_ungrab(gdk_display_get_default_seat(gdk_display_get_default()));
    gtk_window_begin_resize_drag(GTK_WINDOW(window_), to_gdk_edge(edge), 1, x, y, GDK_CURRENT_TIME);
  }

  void do_show_resize_cursor(std::optional<ResizeEdge> edge) override {
    GdkWindow* target = view_ ? gtk_widget_get_window(view_) : nullptr;
    if (!target) return;
    if (edge) {
      if (!saved_cursor_) {
        GdkCursor* current = gdk_window_get_cursor(target);
        saved_cursor_.reset(current ? GDK_CURSOR(g_object_ref(current)) : nullptr);
        cursor_saved_ = true;
      }
      GObjectPtr<GdkCursor> cursor(gdk_cursor_new_from_name(gdk_window_get_display(target), cursor_name(*edge)));
      gdk_window_set_cursor(target, cursor.get());
    } else if (cursor_saved_) {
      gdk_window_set_cursor(target, saved_cursor_.get());
      saved_cursor_.reset();
      cursor_saved_ = false;
    }
  }

  ScreenPoint do_pointer_position() const override {
    int x = 0, y = 0;
    if (GdkDevice* device = pointer()) gdk_device_get_position(device, nullptr, &x, &y);
    return {x * scale(), y * scale()};
  }

  ScreenRect do_window_rect() const override {
    GdkRectangle r{};
    if (GdkWindow* w = gdk_window()) gdk_window_get_frame_extents(w, &r);
    const int s = scale();
    return {r.x * s, r.y * s, (r.x + r.width) * s, (r.y + r.height) * s};
  }

  double do_dpi() const override { return 96.0 * scale(); }

  void do_eval_script(const std::string& script) override {
    if (!view_) return;
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view_), script.c_str(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  std::string do_page_url() const override {
    const char* uri = view_ ? webkit_web_view_get_uri(WEBKIT_WEB_VIEW(view_)) : nullptr;
    return uri ? uri : "";
  }

  void do_set_message_handler(MessageHandler handler) override { message_handler_ = std::move(handler); }

  int do_run() override {
    if (window_) gtk_main();
    return 0;
  }

  void do_dispatch(std::function<void()> task) override {
    bool wake = false;
    {
      std::lock_guard lock(dispatch_mutex_);
      wake = dispatched_.empty();
      dispatched_.push_back(std::move(task));
    }
    if (wake) g_idle_add_full(G_PRIORITY_DEFAULT, &GtkEngine::drain_dispatched, this, nullptr);
  }

  static gboolean drain_dispatched(gpointer self_ptr) {
    auto* self = static_cast<GtkEngine*>(self_ptr);
    for (;;) {
      std::function<void()> task;
      {
        std::lock_guard lock(self->dispatch_mutex_);
        if (self->dispatched_.empty()) return G_SOURCE_REMOVE;
        task = std::move(self->dispatched_.front());
        self->dispatched_.pop_front();
      }
      task();
    }
  }

  const AppContext& context_;
  const StartOptions options_;
  std::string profile_dir_;
  GtkWidget* window_ = nullptr;
  GtkWidget* view_ = nullptr;
  GObjectPtr<WebKitWebContext> web_context_;
  GObjectPtr<GdkCursor> saved_cursor_;
  bool cursor_saved_ = false;
  MessageHandler message_handler_;
  DownloadFolder downloads_;
  std::mutex dispatch_mutex_;
  std::deque<std::function<void()>> dispatched_;
};

}  // namespace

std::unique_ptr<Engine> create_gtk_engine(const AppContext& context, const std::string& run_key,
                                          const StartOptions& options) {
  return std::make_unique<GtkEngine>(context, run_key, options);
}

}  // namespace kovaplan
