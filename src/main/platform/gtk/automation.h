#pragma once
// Test builds only: lets WebKit's WebDriver drive the one web view.

#include <webkit2/webkit2.h>

#include "core/app_context.h"

namespace kovaplan {

// `view` is read when a session starts; it is cleared when the window goes.
void allow_automation(WebKitWebContext* web_context, const AppContext& context, GtkWidget** view);

}  // namespace kovaplan
