#pragma once
// GTK 3 + WebKitGTK 4.1 backend: the frameless main window and its web view.

#include <memory>
#include <string>

#include "core/app_context.h"
#include "engine/engine.h"

namespace kovaplan {

struct StartOptions {
  bool automation = false;  // let WebKit's WebDriver drive the window (test builds only)
};

// Throws std::runtime_error with the platform's description of the cause
// when the window or web view cannot be created (for example no display).
std::unique_ptr<Engine> create_gtk_engine(const AppContext& context, const std::string& run_key,
                                          const StartOptions& options);

}  // namespace kovaplan
