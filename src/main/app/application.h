#pragma once

#include "core/app_context.h"
#include "engine/engine.h"

namespace kovaplan {

// Creates the window and web view, runs the event loop and returns the exit
// status. Throws with the platform's description when start-up fails.
int run_application(const AppContext& context, const StartOptions& options);

}  // namespace kovaplan
