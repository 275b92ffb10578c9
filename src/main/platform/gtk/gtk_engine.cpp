// GTK 3 + WebKitGTK 4.1 backend: the frameless main window and its web view.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "core/reload_budget.h"
#include "engine/engine.h"
#include "platform/gtk/automation.h"
#include "platform/gtk/bundle_scheme.h"
#include "platform/gtk/callback_guard.h"
#include "platform/gtk/downloads.h"
#include "platform/gtk/engine_tuning.h"
#include "platform/gtk/file_drop.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/main_window.h"
#include "platform/gtk/navigation_policy.h"
#include "platform/gtk/page_channels.h"
#include "platform/gtk/resize_cursor.h"

namespace kovaplan {
namespace {

// Docks and task bars link a window to its launcher by WM_CLASS, which GTK
// takes from the program name and class: both the application identifier.
// The class is set after GTK starts, which would otherwise capitalise it.
void set_program_name(const AppContext& context) { g_set_prgname(std::string(context.package.identifier).c_str()); }
void set_program_class(const AppContext& context) {
  gdk_set_program_class(std::string(context.package.identifier).c_str());
}

std::string create_profile_folder(const AppContext& context) {
  const auto folder = std::filesystem::path(g_get_user_data_dir()) / std::string(context.profile_folder_name);
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    throw std::runtime_error("cannot create the profile folder " + folder.string() + ": " + std::strerror(errno));
  }
  return folder.string();
}

// A press of the primary button on the web view, in root coordinates.
struct Press {
  double x_root = 0;
  double y_root = 0;
  guint32 time = GDK_CURRENT_TIME;
};

// Where the pointer and the window were at the last pointer event, read from
// the event itself: the hit test then asks the X server nothing.
struct PointerSeen {
  ScreenPoint pointer;
  ScreenRect window;
};

constexpr guint kOtherButtons = GDK_BUTTON2_MASK | GDK_BUTTON3_MASK | GDK_BUTTON4_MASK | GDK_BUTTON5_MASK;

class GtkEngine final : public Engine {
 public:
  GtkEngine(const AppContext& context, const std::string& run_key, const StartOptions& options)
      : context_(context),
        options_(options),
        page_handlers_{[this](std::string_view text, MessageSource source) {
                         if (message_handler_) message_handler_(text, source);
                       },
                       [this](const std::string& href, const std::string& name) { downloads_.name_hint(href, name); }},
        downloads_(std::string(context.bundle_origin), [&context](const std::string& url) {
          std::ostringstream page_load_line;  // meant for page loads, not downloads
          return context.serve_asset(url, page_load_line);
        }) {
    set_program_name(context);
    GError* error = nullptr;
    // No command line reaches GTK: the program takes none of its own.
    if (!gtk_init_with_args(nullptr, nullptr, nullptr, nullptr, nullptr, &error)) {
      std::string cause = error ? error->message : "cannot initialise GTK";
      g_clear_error(&error);
      throw std::runtime_error(cause);
    }
    if (!gdk_display_get_default()) throw std::runtime_error("no display available");
    set_program_class(context);
    const std::string profile = create_profile_folder(context);
    window_ = create_main_window(context.main_window(), context.icon);
    g_signal_connect(window_, "destroy", G_CALLBACK(&GtkEngine::on_window_destroyed), this);
    create_web_view(run_key, profile);
  }

  ~GtkEngine() override {
    if (window_) gtk_widget_destroy(window_);
  }

 private:
  void create_web_view(const std::string& run_key, const std::string& profile) {
    tune_before_context();
    GObjectPtr<WebKitWebsiteDataManager> data(webkit_website_data_manager_new(
        "base-data-directory", profile.c_str(), "base-cache-directory", profile.c_str(), nullptr));
    web_context_.reset(webkit_web_context_new_with_website_data_manager(data.get()));
    WebKitWebContext* ctx = web_context_.get();
    if (!ctx) throw std::runtime_error("cannot create the web context");
    // Pages of other origins (the report tool, the map) are drawn in this
    // process too: it runs inside bubblewrap, before any page is loaded.
    webkit_web_context_set_sandbox_enabled(ctx, TRUE);
    tune_context(ctx);
    register_bundle_scheme(ctx, context_);
    g_signal_connect(ctx, "download-started", G_CALLBACK(&GtkEngine::on_download_started), this);
    if (options_.automation) allow_automation(ctx, context_, &view_);

    GObjectPtr<WebKitUserContentManager> content(create_page_channels(context_, run_key, &page_handlers_));
    GObjectPtr<WebKitSettings> settings(webkit_settings_new());
    configure_settings(settings.get());

    view_ = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", ctx, "user-content-manager", content.get(),
                                    "settings", settings.get(), "is-controlled-by-automation",
                                    static_cast<gboolean>(options_.automation), nullptr));
    if (!view_) throw std::runtime_error("cannot create the web view");
    if (context_.main_window().transparent) {
      const GdkRGBA clear{0, 0, 0, 0};
      webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view_), &clear);
    }
    install_navigation_policy(WEBKIT_WEB_VIEW(view_), std::string(context_.bundle_origin));
    if (context_.main_window().file_drop_enabled) {
      install_file_drop(view_, [this](const std::vector<std::string>& paths) {
        do_eval_script(file_drop_event_script(paths));
      });
    }
    // The page (or an automation session ending) asks to close the view.
    g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                       guarded("close", [&] { static_cast<GtkEngine*>(self)->do_close(); });
                     }),
                     this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&GtkEngine::on_web_process_terminated), this);
    // Runs before the web view's own handler, so the press is known before
    // the page can ask for a move or a resize because of it.
    g_signal_connect(view_, "button-press-event", G_CALLBACK(&GtkEngine::on_button_press), this);
    g_signal_connect(view_, "motion-notify-event", G_CALLBACK(&GtkEngine::on_motion), this);
    gtk_container_add(GTK_CONTAINER(window_), view_);

    const std::string start = std::string(context_.bundle_origin) + "/";
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), start.c_str());
    show_main_window(window_, view_, context_.main_window());
  }

  void configure_settings(WebKitSettings* settings) {
    configure_engine_settings(settings);
    if (const auto& agent = context_.main_window().user_agent) {
      webkit_settings_set_user_agent(settings, std::string(*agent).c_str());
    }
    if (options_.automation) {
      // Test builds: the page's console reaches the process output, where the
      // end-to-end suite reads the bridge's warnings.
      webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
    }
  }

  static void on_window_destroyed(GtkWidget*, gpointer self_ptr) {
    auto* self = static_cast<GtkEngine*>(self_ptr);
    self->window_ = nullptr;
    self->view_ = nullptr;
    gtk_main_quit();
  }

  static void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                        gpointer self_ptr) {
    guarded("web process", [&] {
      auto* self = static_cast<GtkEngine*>(self_ptr);
      const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "out of memory or terminated";
      if (self->reloads_.allow(ReloadBudget::Clock::now())) {
        std::cerr << "the web content process ended (" << why << "); reloading the interface" << std::endl;
        webkit_web_view_reload(view);
        return;
      }
      // A page that keeps killing it would otherwise loop for ever.
      self->failure_ = std::string("the web content process ended (") + why + ") " +
                       std::to_string(kReloadsPerWindow + 1) + " times within a minute";
      // Not from inside the view's own signal: the window goes once it has returned.
      g_idle_add(+[](gpointer engine) -> gboolean {
        guarded("web process", [&] { static_cast<GtkEngine*>(engine)->do_close(); });
        return G_SOURCE_REMOVE;
      }, self);
    });
  }

  static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer self_ptr) {
    return guarded("pointer", FALSE, [&]() -> gboolean {
      auto* self = static_cast<GtkEngine*>(self_ptr);
      if (event->button != GDK_BUTTON_PRIMARY || event->type != GDK_BUTTON_PRESS) return FALSE;
      self->press_ = Press{event->x_root, event->y_root, event->time};
      self->saw_pointer(event->x, event->y, event->x_root, event->y_root);
      if ((event->state & kOtherButtons) != 0 || !self->pointer_handler_) return FALSE;
      self->resize_started_ = false;
      self->pointer_handler_(PointerEvent::kPrimaryPress);
      // A press that starts a resize is the window manager's, not the page's.
      return self->resize_started_ ? TRUE : FALSE;
    });
  }

  static gboolean on_motion(GtkWidget*, GdkEventMotion* event, gpointer self_ptr) {
    guarded("pointer", [&] {
      auto* self = static_cast<GtkEngine*>(self_ptr);
      self->saw_pointer(event->x, event->y, event->x_root, event->y_root);
      if (self->pointer_handler_) self->pointer_handler_(PointerEvent::kMove);
    });
    return FALSE;
  }

  // The view fills the frameless window, so an event's own coordinates give
  // the window's place as well as the pointer's.
  void saw_pointer(double x, double y, double x_root, double y_root) {
    if (!window_) return;
    const int s = scale();
    const int left = static_cast<int>(x_root - x);
    const int top = static_cast<int>(y_root - y);
    const int width = gtk_widget_get_allocated_width(window_);
    const int height = gtk_widget_get_allocated_height(window_);
    pointer_seen_ = PointerSeen{{static_cast<int>(x_root) * s, static_cast<int>(y_root) * s},
                                {left * s, top * s, (left + width) * s, (top + height) * s}};
  }

  static void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer self_ptr) {
    guarded("download", [&] { static_cast<GtkEngine*>(self_ptr)->downloads_.track(download); });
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
  // Both start from the press, so what the pointer travelled before the
  // page's request was read still counts.
  void do_start_dragging() override {
    if (!window_ || !primary_button_down()) return;
    const Press p = last_press();
    gtk_window_begin_move_drag(GTK_WINDOW(window_), GDK_BUTTON_PRIMARY, static_cast<int>(p.x_root),
                               static_cast<int>(p.y_root), p.time);
  }

  void do_start_resize(ResizeEdge edge) override {
    if (!window_ || !primary_button_down()) return;
    resize_started_ = true;
    const Press p = last_press();
    // The web view holds the implicit grab of the press; the window manager
    // can only take over once it is released.
    gdk_seat_ungrab(gdk_display_get_default_seat(gdk_display_get_default()));
    gtk_window_begin_resize_drag(GTK_WINDOW(window_), to_gdk_edge(edge), GDK_BUTTON_PRIMARY, static_cast<int>(p.x_root),
                                 static_cast<int>(p.y_root), p.time);
  }

  // Presses a driver synthesises may bypass the widget; the pointer stands in.
  Press last_press() const {
    if (press_) return *press_;
    int x = 0, y = 0;
    if (GdkDevice* device = pointer()) gdk_device_get_position(device, nullptr, &x, &y);
    return Press{static_cast<double>(x), static_cast<double>(y), GDK_CURRENT_TIME};
  }

  ScreenPoint do_press_position() const override {
    const Press p = last_press();
    return {static_cast<int>(p.x_root) * scale(), static_cast<int>(p.y_root) * scale()};
  }

  void do_show_resize_cursor(std::optional<ResizeEdge> edge) override { cursor_.show(view_, edge); }

  ScreenPoint do_pointer_position() const override {
    if (pointer_seen_) return pointer_seen_->pointer;
    int x = 0, y = 0;
    if (GdkDevice* device = pointer()) gdk_device_get_position(device, nullptr, &x, &y);
    return {x * scale(), y * scale()};
  }

  ScreenRect do_window_rect() const override {
    if (pointer_seen_) return pointer_seen_->window;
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
  void do_set_pointer_handler(PointerHandler handler) override { pointer_handler_ = std::move(handler); }

  int do_run() override {
    if (window_) gtk_main();
    if (!failure_.empty()) throw std::runtime_error(failure_);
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
      guarded("window operation", task);
    }
  }

  const AppContext& context_;
  const StartOptions options_;
  GtkWidget* window_ = nullptr;
  GtkWidget* view_ = nullptr;
  std::optional<Press> press_;
  std::optional<PointerSeen> pointer_seen_;
  bool resize_started_ = false;
  ReloadBudget reloads_;
  std::string failure_;  // why the run ends in the fatal path
  GObjectPtr<WebKitWebContext> web_context_;
  ResizeCursor cursor_;
  MessageHandler message_handler_;
  PointerHandler pointer_handler_;
  const PageHandlers page_handlers_;
  DownloadFolder downloads_;
  std::mutex dispatch_mutex_;
  std::deque<std::function<void()>> dispatched_;
};

}  // namespace

std::unique_ptr<Engine> create_engine(const AppContext& context, const std::string& run_key,
                                      const StartOptions& options) {
  return std::make_unique<GtkEngine>(context, run_key, options);
}

}  // namespace kovaplan
