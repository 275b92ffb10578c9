/*
 * Serves the bundle's custom scheme from the asset table. register_bundle_scheme installs
 * on_request for the scheme and marks it as secure, CORS-enabled and display-isolated. Each
 * request goes to answer, which asks the context for the asset and replies with status 200, the
 * asset's body and content type, and an allow-origin header naming the bundle origin; when no
 * asset matches, it finishes the request with a not-found error.
 */
#include "platform/gtk/bundle_scheme.h"

#include <libsoup/soup.h>

#include <iostream>
#include <string>

#include "platform/gtk/callback_guard.h"

namespace kovaplan {
namespace {

void finish_with_error(WebKitURISchemeRequest* request, const char* uri) {
  GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "nothing in the bundle answers %s", uri);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void answer(WebKitURISchemeRequest* request, const AppContext& context) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  // A null address is looked up as an empty string; serve_asset is given std::cerr for anything it
  // reports.
  auto response = context.serve_asset(uri ? uri : "", std::cerr);
  if (!response) {
    finish_with_error(request, uri ? uri : "");
    return;
  }
  // The body is moved to the heap so the GBytes can point at it without a copy; the free function
  // deletes the string once the last reference to the bytes is gone.
  auto* body = new std::string(std::move(response->body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* reply = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(reply, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(reply, response->content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  const std::string origin(context.bundle_origin);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", origin.c_str());
  soup_message_headers_append(headers, "Content-Type", response->content_type.c_str());
  webkit_uri_scheme_response_set_http_headers(reply, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, reply);
  // This function drops its own references to the reply, the stream and the bytes once the request
  // has been finished with them.
  g_object_unref(reply);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void on_request(WebKitURISchemeRequest* request, gpointer context) {
  // answered stays false if answer throws; guarded catches the exception and logs it under "bundle
  // request".
  bool answered = false;
  guarded("bundle request", [&] {
    answer(request, *static_cast<const AppContext*>(context));
    answered = true;
  });
  // A request left unfinished would hang the page's load.
  if (!answered) finish_with_error(request, webkit_uri_scheme_request_get_uri(request));
}

}  // namespace

void register_bundle_scheme(WebKitWebContext* web_context, const AppContext& context) {
  const std::string scheme(context.bundle_scheme);
  // The context goes to WebKit as handler data without ownership, and with no destroy notify,
  // which is why it must outlive the web context.
  webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), &on_request,
                                         const_cast<AppContext*>(&context), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  // Only pages of the scheme itself may load its files: a frame of another
  // origin is refused by WebKit before the handler decompresses anything.
  webkit_security_manager_register_uri_scheme_as_display_isolated(security, scheme.c_str());
}

}  // namespace kovaplan
