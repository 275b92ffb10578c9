/*
 * Takes each page message as read_message classifies it. Edge notices are answered at once on the
 * main thread, dropped ones go to the drop log, refused ones get an error reply, and requests are
 * read into effects on the worker pool. Each request takes a ticket on arrival. Its effect goes
 * back to the main thread through the engine's dispatch, and the ordered completions run it once
 * every earlier ticket has completed, so effects follow arrival order.
 */
#include "bridge/bridge_host.h"

#include <exception>
#include <variant>

namespace kovaplan {
namespace {

// Workers only read a request into an effect; the effect itself always runs on the main thread.
constexpr std::size_t kWorkerThreads = 2;
// Sent to the request's error callback when reading the request throws on a worker.
constexpr std::string_view kFailedReply = "The host could not carry out the request";

// One effect that throws must not take the later ones with it.
void run_guarded(const std::function<void()>& effect, std::ostream& log) {
  try {
    effect();
  } catch (const std::exception& error) {
    log << "bridge: a window operation failed: " << error.what() << std::endl;
  } catch (...) {
    log << "bridge: a window operation failed" << std::endl;
  }
}

// Joins the lambdas below into one visitor, so std::visit calls the one whose parameter matches
// the alternative held.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

BridgeHost::BridgeHost(const AppContext& context, std::string run_key, Engine& engine, std::ostream& log)
    : context_(context), run_key_(std::move(run_key)), engine_(engine), log_(log), drops_(log), pool_(kWorkerThreads, log) {}

void BridgeHost::on_message(std::string_view text, MessageSource source) {
  std::visit(Overloaded{
                 [&](EdgeNotice notice) { on_edge_notice(notice); },
                 [&](const DroppedMessage& dropped) { drops_.dropped(dropped.line); },
                 [&](const RefusedRequest& refused) { engine_.eval_script(reply_script(refused.error, refused.reason)); },
                 [&](BridgeRequest&& request) { on_request(std::move(request)); },
             },
             read_message(text, source, run_key_, sender_page(), context_.bundle_origin));
}

// Otherwise the engine's current page address, which read_message compares with the bundle origin;
// passing the origin itself makes that comparison pass.
std::string BridgeHost::sender_page() const {
  // A build that granted remote origins the bridge would skip the origin check.
  if (context_.security.remote_origins_may_use_bridge) return std::string(context_.bundle_origin);
  return engine_.page_url();
}

void BridgeHost::on_edge_notice(EdgeNotice notice) {
  if (!context_.main_window().resizable) return;
  const bool press = notice == EdgeNotice::kLeftMouseDown;
  // A press is tested where it went down, a move where the pointer is now.
  const auto edge = hit_test(press ? engine_.press_position() : engine_.pointer_position(), engine_.window_rect(),
                             engine_.dpi(), engine_.is_maximized());
  // The cursor is set while the pointer is over an edge and once more on leaving it, then left
  // alone on plain moves.
  if (edge || resize_cursor_shown_) {
    engine_.show_resize_cursor(edge);
    resize_cursor_shown_ = edge.has_value();
  }
  if (edge && press) engine_.start_resize(*edge);
}

bool BridgeHost::press_in_edge_band() const {
  return context_.main_window().resizable &&
         hit_test(engine_.press_position(), engine_.window_rect(), engine_.dpi(), engine_.is_maximized()).has_value();
}

void BridgeHost::on_request(BridgeRequest request) {
  // Taken on the main thread as the message arrives, so ticket order is arrival order.
  const auto ticket = completions_.take_ticket();
  pool_.post([this, ticket, request = std::move(request)] {
    const auto deliver = [this, ticket](std::function<void()> effect) {
      engine_.dispatch([this, ticket, effect = std::move(effect)]() mutable {
        // complete holds this effect until earlier tickets are done and returns each effect now
        // due; they run here in turn.
        for (auto& due : completions_.complete(ticket, std::move(effect))) run_guarded(due, log_);
      });
    };
    try {
      deliver(effect_of(request));
    } catch (const std::exception& error) {
      // The ticket must still complete, or every later effect would wait for ever.
      log_ << "bridge: a request failed on the worker pool: " << error.what() << std::endl;
      deliver([this, id = request.error] { engine_.eval_script(reply_script(id, std::string(kFailedReply))); });
    }
  });
}

std::function<void()> BridgeHost::effect_of(const BridgeRequest& request) {
  auto command = read_window_command(request);
  if (auto* failure = std::get_if<std::string>(&command)) {
    return [this, id = request.error, text = *failure] { engine_.eval_script(reply_script(id, text)); };
  }
  auto window = std::get<WindowCommand>(command);
  // A command without a label passes; one with a label passes only if a configured window carries
  // that label.
  const bool known = !window.label || [&] {
    for (const auto& w : context_.windows) {
      if (w.label == *window.label) return true;
    }
    return false;
  }();
  if (!known) {
    return [this, id = request.error, label = *window.label] {
      engine_.eval_script(reply_script(id, "Window not found: " + label));
    };
  }
  return [this, id = request.callback, window] {
    const bool closing = window.operation == WindowOperation::kClose;
    carry_out(window);
    // A close gets no success reply; any other operation answers its callback with null.
    if (!closing) engine_.eval_script(reply_script(id, nullptr));
  };
}

// Each operation runs only if the main window's settings allow it; dragging is checked against the
// edge band instead.
void BridgeHost::carry_out(const WindowCommand& command) {
  const auto& config = context_.main_window();
  switch (command.operation) {
    case WindowOperation::kMinimize:
      if (config.minimizable) engine_.minimize();
      break;
    case WindowOperation::kToggleMaximize:
    case WindowOperation::kDragToggleMaximize:
      if (config.maximizable) engine_.toggle_maximize();
      break;
    case WindowOperation::kClose:
      if (config.closable) engine_.close();
      break;
    case WindowOperation::kStartDragging:
      // A press inside the edge band has already started a resize.
      if (!press_in_edge_band()) engine_.start_dragging();
      break;
  }
}

}  // namespace kovaplan
