/*
 * Runs one session: makes a run key, creates the engine with it, builds a bridge host on both and
 * routes the engine's page messages and pointer events to that host until the event loop ends.
 */
#include "app/application.h"

#include <iostream>

#include "bridge/bridge_host.h"
#include "bridge/run_key.h"

namespace kovaplan {

int run_application(const AppContext& context, const StartOptions& options) {
  std::string key = make_run_key();
  auto engine = create_engine(context, key, options);
  BridgeHost bridge(context, std::move(key), *engine, std::cerr);
  engine->set_message_handler([&bridge](std::string_view text, MessageSource source) { bridge.on_message(text, source); });
  engine->set_pointer_handler([&bridge](PointerEvent event) {
    // A primary press counts as a mouse-down; any other pointer event counts as a move.
    bridge.on_edge_notice(event == PointerEvent::kPrimaryPress ? EdgeNotice::kLeftMouseDown : EdgeNotice::kMouseMove);
  });
  // Dropped before the bridge goes, also when the run ends in a failure.
  struct Unhook {
    Engine& engine;
    ~Unhook() {
      engine.set_pointer_handler(nullptr);
      engine.set_message_handler(nullptr);
    }
  } unhook{*engine};
  return engine->run();
}

}  // namespace kovaplan
