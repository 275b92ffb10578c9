#include "platform/gtk/engine_tuning.h"

namespace kovaplan {

void tune_before_context() {}

void tune_context(WebKitWebContext* context) {
  // One window, one page and no history worth keeping in memory.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
}

void configure_engine_settings(WebKitSettings* settings) {
  // Measured with bench/startup: without the compositor (and so without the
  // GPU process side of it) the first paint comes about a second sooner and
  // the idle processes take about 70 MB less. The interface is forms, tables,
  // two bar charts and a map that also draws without WebGL, so GPU
  // compositing buys nothing visible here, on a GPU desktop either.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_enable_page_cache(settings, FALSE);
}

}  // namespace kovaplan
