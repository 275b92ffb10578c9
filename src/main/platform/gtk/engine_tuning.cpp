#include "platform/gtk/engine_tuning.h"

namespace kovaplan {

void tune_before_context() {}

void tune_context(WebKitWebContext* context) {
  // One page, no back-forward navigation worth caching.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
}

void configure_engine_settings(WebKitSettings* settings) {
  webkit_settings_set_enable_developer_extras(settings, FALSE);
}

}  // namespace kovaplan
