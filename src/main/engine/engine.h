#pragma once
// What the host needs of a platform's window and web view. Public operations
// are fixed here; each platform backend supplies the do_* hooks.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/app_context.h"
#include "core/hit_test.h"
#include "engine/message_source.h"

namespace kovaplan {

// What the toolkit itself saw of the pointer over the window: pages can
// neither fake nor flood these.
enum class PointerEvent { kPrimaryPress, kMove };

struct StartOptions {
  bool automation = false;  // let a WebDriver drive the window (test builds only)
};

class Engine {
 public:
  using MessageHandler = std::function<void(std::string_view text, MessageSource source)>;
  using PointerHandler = std::function<void(PointerEvent event)>;

  virtual ~Engine() = default;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Main thread only.
  void minimize() { do_minimize(); }
  void toggle_maximize() { do_set_maximized(!do_is_maximized()); }
  bool is_maximized() const { return do_is_maximized(); }
  void close() { do_close(); }
  void start_dragging() { do_start_dragging(); }
  void start_resize(ResizeEdge edge) { do_start_resize(edge); }
  void show_resize_cursor(std::optional<ResizeEdge> edge) { do_show_resize_cursor(edge); }
  ScreenPoint pointer_position() const { return do_pointer_position(); }
  // Where the primary button last went down: a press is judged where it
  // happened, not where the pointer is by the time its message is read.
  ScreenPoint press_position() const { return do_press_position(); }
  ScreenRect window_rect() const { return do_window_rect(); }
  double dpi() const { return do_dpi(); }
  void eval_script(const std::string& script) { do_eval_script(script); }
  std::string page_url() const { return do_page_url(); }
  void set_message_handler(MessageHandler handler) { do_set_message_handler(std::move(handler)); }
  // Backends that read the pointer from the toolkit report it here instead
  // of through page messages.
  void set_pointer_handler(PointerHandler handler) { do_set_pointer_handler(std::move(handler)); }
  // Returns the process exit status once the window is gone.
  int run() { return do_run(); }

  // Any thread: runs `task` on the main loop, in posting order.
  void dispatch(std::function<void()> task) { do_dispatch(std::move(task)); }

 protected:
  Engine() = default;

 private:
  virtual void do_minimize() = 0;
  virtual void do_set_maximized(bool maximized) = 0;
  virtual bool do_is_maximized() const = 0;
  virtual void do_close() = 0;
  virtual void do_start_dragging() = 0;
  virtual void do_start_resize(ResizeEdge edge) = 0;
  virtual void do_show_resize_cursor(std::optional<ResizeEdge> edge) = 0;
  virtual ScreenPoint do_pointer_position() const = 0;
  virtual ScreenPoint do_press_position() const = 0;
  virtual ScreenRect do_window_rect() const = 0;
  virtual double do_dpi() const = 0;
  virtual void do_eval_script(const std::string& script) = 0;
  virtual std::string do_page_url() const = 0;
  virtual void do_set_message_handler(MessageHandler handler) = 0;
  virtual void do_set_pointer_handler(PointerHandler) {}
  virtual int do_run() = 0;
  virtual void do_dispatch(std::function<void()> task) = 0;
};

// The platform's engine, chosen by the build. Throws std::runtime_error with
// the platform's description of the cause when the window, the web view or
// the profile folder cannot be created.
std::unique_ptr<Engine> create_engine(const AppContext& context, const std::string& run_key,
                                      const StartOptions& options);

}  // namespace kovaplan
