/*
 * Enables WebKit automation on a web context and, when a session starts, gives the session the
 * product name and version and hands it the window's existing web view. The Automation record is
 * attached to the context as object data, so it is freed along with the context. It holds a
 * pointer to the caller's view slot, which is read afresh for each session.
 */
#include "platform/gtk/automation.h"

#include <string>

namespace kovaplan {
namespace {

struct Automation {
  const AppContext* context;
  GtkWidget** view;
};

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  GtkWidget* view = *static_cast<Automation*>(data)->view;
  // A cleared slot gives the session no web view.
  return view ? WEBKIT_WEB_VIEW(view) : nullptr;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  const auto& automation = *static_cast<Automation*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  const std::string name(automation.context->package.product_name);
  webkit_application_info_set_name(info, name.c_str());
  const auto& v = automation.context->package.semver;
  webkit_application_info_set_version(info, v.major, v.minor, v.patch);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // The same record is passed on as signal data, so it must stay alive as long as the session's
  // handler can fire.
  g_signal_connect(session, "create-web-view", G_CALLBACK(&on_create_web_view), data);
}

}  // namespace

void allow_automation(WebKitWebContext* web_context, const AppContext& context, GtkWidget** view) {
  auto* automation = new Automation{&context, view};
  g_object_set_data_full(G_OBJECT(web_context), "kovaplan-automation", automation,
                         [](gpointer p) { delete static_cast<Automation*>(p); });
  webkit_web_context_set_automation_allowed(web_context, TRUE);
  g_signal_connect(web_context, "automation-started", G_CALLBACK(&on_automation_started), automation);
}

}  // namespace kovaplan
