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
  const int status = engine->run();
  engine->set_message_handler(nullptr);
  return status;
}

}  // namespace kovaplan
