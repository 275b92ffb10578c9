#pragma once
// The host's side of the window-control bridge: takes every page message,
// answers edge-resize notices at once and runs requests on the worker pool.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "bridge/drop_log.h"
#include "bridge/protocol.h"
#include "core/app_context.h"
#include "core/ordered_completions.h"
#include "core/worker_pool.h"
#include "engine/engine.h"

namespace kovaplan {

class BridgeHost {
 public:
  BridgeHost(const AppContext& context, std::string run_key, Engine& engine, std::ostream& log);
  BridgeHost(const BridgeHost&) = delete;
  BridgeHost& operator=(const BridgeHost&) = delete;

  // Main thread.
  void on_message(std::string_view text, MessageSource source);
  // Runs the edge hit test; a press in the band starts a resize.
  void on_edge_notice(EdgeNotice notice);

 private:
  void on_request(BridgeRequest request);
  std::function<void()> effect_of(const BridgeRequest& request);
  void carry_out(const WindowCommand& command);
  bool press_in_edge_band() const;
  std::string sender_page() const;

  const AppContext& context_;
  const std::string run_key_;
  Engine& engine_;
  std::ostream& log_;
  DropLog drops_;
  bool resize_cursor_shown_ = false;
  OrderedCompletions completions_;
  WorkerPool pool_;  // last: joined before the members its tasks use go away
};

}  // namespace kovaplan
