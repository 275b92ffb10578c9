/*
 * Installs WebView2 event handlers that serve the bundle scheme, hold navigation to the shared
 * rule and redirect downloads. Requests for the bundle scheme pass their URI through
 * bundle_response, which answers from the context's assets or with a 404. Main-frame, sub-frame
 * and new-window navigations each go through decide_navigation and then act_on, whose answer
 * decides whether the navigation is cancelled. Downloads keep only the last part of the suggested
 * path, made safe and moved to a free name in the Downloads folder. Registration tokens are
 * discarded, so the handlers stay for the view's whole life.
 */
#include "platform/win32/web_view_events.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "bridge/protocol.h"
#include "core/download_name.h"
#include "core/navigation_rule.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/known_folders.h"
#include "platform/win32/wide.h"

namespace kovaplan {
namespace {

// The most names the free-name probe may test for one download before download_path throws, which
// cancels that download.
constexpr unsigned kMaxDownloadCandidates = 10000;

// A text the web view hands out, freed with CoTaskMemFree.
std::string take_text(LPWSTR text) {
  // A null text gives an empty string; the text is freed in every case.
  std::string out = text ? narrow(text) : std::string();
  CoTaskMemFree(text);
  return out;
}

// Only a URI of the bundle origin is looked up. Any other URI, or one with no asset, gets a 404
// with no body. A found asset is served from a memory stream with its content type and a CORS
// header that allows the bundle origin.
ComPtr<ICoreWebView2WebResourceResponse> bundle_response(ICoreWebView2Environment* environment,
                                                         const AppContext& context, const std::string& uri) {
  ComPtr<ICoreWebView2WebResourceResponse> response;
  std::optional<AssetResponse> asset;
  if (is_same_origin(uri, context.bundle_origin)) asset = context.serve_asset(uri, std::cerr);
  if (!asset) {
    std::cerr << "nothing in the bundle answers " << uri << std::endl;
    environment->CreateWebResourceResponse(nullptr, 404, L"Not Found", L"", response.put());
    return response;
  }
  auto stream = ComPtr<IStream>::adopt(SHCreateMemStream(reinterpret_cast<const BYTE*>(asset->body.data()),
                                                         static_cast<UINT>(asset->body.size())));
  if (!stream) throw std::bad_alloc();
  const std::wstring headers = widen("Content-Type: " + asset->content_type +
                                     "\r\nAccess-Control-Allow-Origin: " + std::string(context.bundle_origin));
  environment->CreateWebResourceResponse(stream.get(), 200, L"OK", headers.c_str(), response.put());
  return response;
}

void open_in_system_browser(const std::string& uri) {
  const std::wstring target = widen(uri);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports failure as a value of 32 or less. That failure is only logged: the
  // caller still treats the navigation as handled.
  if (result <= 32) std::cerr << "cannot open " << uri << " in the system browser (error " << result << ")" << std::endl;
}

// True when the navigation must not go on.
bool act_on(NavigationVerdict verdict, const std::string& uri) {
  // kFollow lets the navigation go on. Both other verdicts stop it, whether or not the system
  // browser actually opened.
  switch (verdict) {
    case NavigationVerdict::kFollow:
      return false;
    case NavigationVerdict::kOpenInSystemBrowser:
      open_in_system_browser(uri);
      return true;
    case NavigationVerdict::kRefuse:
      std::cerr << refused_navigation_line(uri) << std::endl;
      return true;
  }
  // A value outside the enumerators stops the navigation.
  return true;
}

// Works with any argument type that has get_Uri and put_Cancel. The handler always returns S_OK;
// blocking is done only through Cancel.
template <class Args>
HRESULT check_navigation(Args* args, NavigationKind kind, const std::string& origin) {
  LPWSTR uri = nullptr;
  args->get_Uri(&uri);
  const std::string target = take_text(uri);
  // A sub-frame never opens the system browser: only the rule's verdict on
  // whether it may load counts.
  NavigationVerdict verdict = decide_navigation(target, kind, origin);
  // For example, a frame pointed at a mail address would be given kOpenInSystemBrowser; it becomes
  // kRefuse, so it is logged and cancelled, not opened.
  if (kind == NavigationKind::kSubFrame && verdict != NavigationVerdict::kFollow) verdict = NavigationVerdict::kRefuse;
  if (act_on(verdict, target)) args->put_Cancel(TRUE);
  return S_OK;
}

std::filesystem::path download_path(const std::string& suggested_path) {
  // The suggestion is a full path; only its last part is a name.
  const std::wstring wide_path = widen(suggested_path);
  // For example, a suggestion ending in \Downloads\report.pdf leaves only report.pdf, which
  // safe_download_name then cleans.
  const std::string suggested = narrow(std::filesystem::path(wide_path).filename().wstring());
  // Only a name known to be free is used; a folder that answers nothing
  // clearly must not keep the search going forever.
  unsigned tried = 0;
  // The probe answers true when a name is taken. Any result other than not_found, including a
  // dangling link or an entry that cannot be read, counts as taken, so only a name shown to be
  // absent is used. The probe throws on its 10001st call.
  return free_download_path(downloads_folder(), safe_download_name(suggested), [&tried](const std::filesystem::path& p) {
    if (++tried > kMaxDownloadCandidates) throw std::runtime_error("no free name in the Downloads folder");
    std::error_code error;
    return std::filesystem::symlink_status(p, error).type() != std::filesystem::file_type::not_found;
  });
}

}  // namespace

void serve_bundle(ICoreWebView2* view, ICoreWebView2Environment* environment, const AppContext& context) {
  // The filter matches every URI of the bundle scheme, whatever kind of resource requests it.
  const std::wstring filter = widen(std::string(context.bundle_scheme) + "://*");
  view->AddWebResourceRequestedFilter(filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  // The handler holds its own reference to the environment. The context is captured by reference,
  // so it must outlive the view.
  auto environment_ref = ComPtr<ICoreWebView2Environment>::share(environment);
  auto handler = make_callback<ICoreWebView2WebResourceRequestedEventHandler>(
      IID_ICoreWebView2WebResourceRequestedEventHandler,
      [environment_ref, &context](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
        ComPtr<ICoreWebView2WebResourceRequest> request;
        // A request with no request object is refused and left without a response.
        if (FAILED(args->get_Request(request.put())) || !request) return E_INVALIDARG;
        LPWSTR uri = nullptr;
        request->get_Uri(&uri);
        const auto response = bundle_response(environment_ref.get(), context, take_text(uri));
        // A null response is reported as E_FAIL and nothing is set.
        return response ? args->put_Response(response.get()) : E_FAIL;
      });
  EventRegistrationToken token{};
  view->add_WebResourceRequested(handler.get(), &token);
}

// Each lambda holds its own copy of the origin. One token variable is reused, and each
// registration overwrites it.
void lock_navigation(ICoreWebView2* view, const std::string& origin) {
  EventRegistrationToken token{};
  view->add_NavigationStarting(
      make_callback<ICoreWebView2NavigationStartingEventHandler>(
          IID_ICoreWebView2NavigationStartingEventHandler,
          [origin](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
            return check_navigation(args, NavigationKind::kMainFrame, origin);
          })
          .get(),
      &token);
  view->add_FrameNavigationStarting(
      make_callback<ICoreWebView2NavigationStartingEventHandler>(
          IID_ICoreWebView2NavigationStartingEventHandler,
          [origin](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
            return check_navigation(args, NavigationKind::kSubFrame, origin);
          })
          .get(),
      &token);
  view->add_NewWindowRequested(
      make_callback<ICoreWebView2NewWindowRequestedEventHandler>(
          IID_ICoreWebView2NewWindowRequestedEventHandler,
          [origin](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
            // Handled without a new window: no second browsing context ever opens.
            args->put_Handled(TRUE);
            LPWSTR uri = nullptr;
            args->get_Uri(&uri);
            const std::string target = take_text(uri);
            // The verdict's return is ignored because Handled already stops the new window. A
            // kFollow verdict therefore opens nothing anywhere.
            act_on(decide_navigation(target, NavigationKind::kNewWindow, origin), target);
            return S_OK;
          })
          .get(),
      &token);
}

void place_downloads(ICoreWebView2* view) {
  // DownloadStarting exists only from ICoreWebView2_4 onward, so the query fails on an older
  // runtime.
  auto view4 = ComPtr<ICoreWebView2>::share(view).query<ICoreWebView2_4>(IID_ICoreWebView2_4);
  if (!view4) {
    std::cerr << "this WebView2 runtime cannot report downloads; they keep its own folder and names" << std::endl;
    return;
  }
  EventRegistrationToken token{};
  view4->add_DownloadStarting(
      make_callback<ICoreWebView2DownloadStartingEventHandler>(
          IID_ICoreWebView2DownloadStartingEventHandler,
          [](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
            LPWSTR suggested = nullptr;
            args->get_ResultFilePath(&suggested);
            const std::string suggested_path = take_text(suggested);
            // If no name can be found, or any other exception occurs while naming, the download is
            // cancelled and logged instead of escaping the callback.
            try {
              const auto path = download_path(suggested_path);
              args->put_ResultFilePath(path.wstring().c_str());
              std::cerr << "download going to " << narrow(path.wstring()) << std::endl;
            } catch (const std::exception& error) {
              args->put_Cancel(TRUE);
              std::cerr << "download failed: " << error.what() << std::endl;
            }
            return S_OK;
          })
          .get(),
      &token);
}

}  // namespace kovaplan
