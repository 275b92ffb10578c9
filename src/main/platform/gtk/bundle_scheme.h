#pragma once
// Answers the web view's requests for the bundle origin from the asset table.

#include <webkit2/webkit2.h>

#include "core/app_context.h"

namespace kovaplan {

// `context` must outlive the web context.
void register_bundle_scheme(WebKitWebContext* web_context, const AppContext& context);

}  // namespace kovaplan
