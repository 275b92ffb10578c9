#pragma once
// Web engine settings chosen by measurement (see bench/startup).

#include <webkit2/webkit2.h>

namespace kovaplan {

// Before the web context exists: process-wide memory limits.
void tune_before_context();
void tune_context(WebKitWebContext* context);
void configure_engine_settings(WebKitSettings* settings);

}  // namespace kovaplan
