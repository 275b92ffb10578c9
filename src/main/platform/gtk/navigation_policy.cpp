#include "platform/gtk/navigation_policy.h"

#include <iostream>

#include "bridge/protocol.h"
#include "core/navigation_rule.h"
#include "platform/gtk/callback_guard.h"

namespace kovaplan {
namespace {

constexpr const char* kPolicyKey = "kovaplan-navigation-policy";

struct Policy {
  std::string origin;
  // The web address a click or key of the user last asked for: a main-frame
  // load of it, refused later, may still reach the system browser, once.
  std::string launch_permit;
};

WebKitNavigationAction* action_of(WebKitPolicyDecision* decision) {
  return webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
}

const char* action_uri(WebKitNavigationAction* action) {
  WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
  return request ? webkit_uri_request_get_uri(request) : nullptr;
}

bool by_user(WebKitNavigationAction* action) { return action && webkit_navigation_action_is_user_gesture(action); }

bool is_mail_address(const char* uri) { return uri && g_ascii_strncasecmp(uri, "mailto:", 7) == 0; }

void open_in_system_browser(const char* uri) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
    std::cerr << "cannot open " << uri << " in the system browser: " << (error ? error->message : "unknown error")
              << std::endl;
    g_clear_error(&error);
  }
}

// Carries out a verdict; true when the navigation must not go on. Nothing
// reaches the system browser or the mail client unless the user asked.
bool act_on(NavigationVerdict verdict, const char* uri, bool user_asked) {
  switch (verdict) {
    case NavigationVerdict::kFollow:
      return false;
    case NavigationVerdict::kOpenInSystemBrowser:
      if (user_asked) {
        open_in_system_browser(uri);
      } else {
        std::cerr << refused_navigation_line(uri ? uri : "") << " (no click or key of the user asked for it)"
                  << std::endl;
      }
      return true;
    case NavigationVerdict::kRefuse:
      std::cerr << refused_navigation_line(uri ? uri : "") << std::endl;
      return true;
  }
  return true;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
  auto& policy = *static_cast<Policy*>(data);
  return guarded("navigation policy", FALSE, [&]() -> gboolean {
    switch (type) {
      case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
        WebKitNavigationAction* action = action_of(decision);
        const char* uri = action_uri(action);
        act_on(decide_navigation(uri ? uri : "", NavigationKind::kNewWindow, policy.origin), uri, by_user(action));
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
      case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
        // WebKit asks here for every frame without saying which; what only a
        // sub-frame may do is settled by the main frame's response or failure.
        WebKitNavigationAction* action = action_of(decision);
        const char* uri = action_uri(action);
        if (decide_navigation(uri ? uri : "", NavigationKind::kSubFrame, policy.origin) != NavigationVerdict::kFollow) {
          act_on(NavigationVerdict::kRefuse, uri, false);
          webkit_policy_decision_ignore(decision);
          return TRUE;
        }
        // No frame shows a mail address: it is decided here, before anything loads.
        if (is_mail_address(uri)) {
          act_on(NavigationVerdict::kOpenInSystemBrowser, uri, by_user(action));
          webkit_policy_decision_ignore(decision);
          return TRUE;
        }
        if (by_user(action) && is_web_or_mail_address(uri) && !is_same_origin(uri, policy.origin)) {
          policy.launch_permit = uri;
        }
        return FALSE;
      }
      case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
        auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        WebKitURIRequest* request = webkit_response_policy_decision_get_request(response_decision);
        const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
        const bool top_document = webkit_response_policy_decision_is_main_frame_main_resource(response_decision);
        // No other origin's document ever becomes the main page.
        if (top_document && !is_same_origin(uri ? uri : "", policy.origin)) {
          webkit_policy_decision_ignore(decision);
          return TRUE;
        }
        if (!webkit_response_policy_decision_is_mime_type_supported(response_decision)) {
          if (top_document) {
            webkit_policy_decision_download(decision);
          } else {
            std::cerr << refused_download_line(uri ? uri : "") << std::endl;
            webkit_policy_decision_ignore(decision);
          }
          return TRUE;
        }
        return FALSE;
      }
      default:
        return FALSE;
    }
  });
}

// Loads WebKit blocks by itself (restricted ports, for one) are never asked
// about, answered or failed: it commits about:blank in the interface's place.
// Whatever other page the main frame commits, the interface is loaded again.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  const auto& policy = *static_cast<const Policy*>(data);
  guarded("navigation policy", [&] {
    if (event != WEBKIT_LOAD_COMMITTED) return;
    const char* uri = webkit_web_view_get_uri(view);
    if (is_same_origin(uri ? uri : "", policy.origin)) return;
    act_on(NavigationVerdict::kRefuse, uri, false);
    webkit_web_view_load_uri(view, (policy.origin + "/").c_str());
  });
}

// Every main-frame load that is not the interface's own ends here: stopped by
// the response fence above, or failed before any answer (mailto:, unknown
// schemes, unreachable hosts). WebKit reports it with the address asked for
// (its own address property is unreliable while a load swaps processes), and
// returning TRUE keeps its error page from replacing the interface.
gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError*, gpointer data) {
  auto& policy = *static_cast<Policy*>(data);
  return guarded("navigation policy", FALSE, [&]() -> gboolean {
    const auto verdict = decide_navigation(uri ? uri : "", NavigationKind::kMainFrame, policy.origin);
    if (verdict == NavigationVerdict::kFollow) return FALSE;
    // One launch per click or key: the permit is used up here.
    const bool user_asked = uri && !policy.launch_permit.empty() && policy.launch_permit == uri;
    if (user_asked) policy.launch_permit.clear();
    act_on(verdict, uri, user_asked);
    return TRUE;
  });
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  const auto& policy = *static_cast<const Policy*>(data);
  guarded("navigation policy", [&] {
    const char* uri = action_uri(action);
    act_on(decide_navigation(uri ? uri : "", NavigationKind::kNewWindow, policy.origin), uri, by_user(action));
  });
  return nullptr;
}

}  // namespace

void permit_launch(WebKitWebView* view, const std::string& uri) {
  if (auto* policy = static_cast<Policy*>(g_object_get_data(G_OBJECT(view), kPolicyKey))) policy->launch_permit = uri;
}

void install_navigation_policy(WebKitWebView* view, const std::string& bundle_origin) {
  auto* policy = new Policy{bundle_origin, {}};
  g_object_set_data_full(G_OBJECT(view), kPolicyKey, policy,
                         [](gpointer p) { delete static_cast<Policy*>(p); });
  g_signal_connect(view, "decide-policy", G_CALLBACK(&on_decide_policy), policy);
  g_signal_connect(view, "load-changed", G_CALLBACK(&on_load_changed), policy);
  g_signal_connect(view, "load-failed", G_CALLBACK(&on_load_failed), policy);
  g_signal_connect(view, "create", G_CALLBACK(&on_create), policy);
}

}  // namespace kovaplan
