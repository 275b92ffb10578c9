// The stand-in WebView2Loader.dll: hands the host an environment of test
// doubles, then drives the host's real code through them and writes one
// line per check ("PASS name" or "FAIL name: detail") to the file named by
// KOVAPLAN_STAND_IN_LOG. The last line is "DONE". Test-only; never shipped.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "doubles.h"

namespace stand_in {
namespace {

// Converts UTF-16 to UTF-8 in two passes. The first call, with a null buffer, returns the byte
// count, and the second fills a string of exactly that size. Empty input returns early and skips
// both calls.
std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Uses the same two-pass sizing as utf8, in the other direction. It turns the JSON request text
// into the wide string the message double carries.
std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

// The stream is opened once, on the first call, from KOVAPLAN_STAND_IN_LOG. Append mode keeps
// earlier lines, and binary mode keeps '\n' from becoming "\r\n". Flushing after each line means
// every check logged so far is already in the file.
void log_line(const std::string& line) {
  static std::ofstream out = [] {
    char path[MAX_PATH]{};
    GetEnvironmentVariableA("KOVAPLAN_STAND_IN_LOG", path, MAX_PATH);
    return std::ofstream(path, std::ios::app | std::ios::binary);
  }();
  out << line << '\n' << std::flush;
}

// The detail is added only to a failure with a non-empty detail. So a pass is always "PASS name",
// and check("x", false, "timed out") writes "FAIL x: timed out".
void check(const std::string& name, bool ok, const std::string& detail = "") {
  log_line((ok ? "PASS " : "FAIL ") + name + (ok || detail.empty() ? "" : ": " + detail));
}

// KF_FLAG_CREATE asks the shell to create the folder if it is missing. If no path comes back, an
// empty path is returned and comparisons against it fail.
std::filesystem::path known_folder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path);
  std::filesystem::path out(path ? path : L"");
  CoTaskMemFree(path);
  return out;
}

const std::wstring kOrigin = L"kovaplan://localhost";

// Acts as the browser asking for a resource: the host's handler may set args->response. The
// response gets its own reference before the args are released, so the caller owns one reference
// and must Release it. Null means the host set no response.
Response* request_resource(const std::wstring& uri) {
  auto* args = new ResourceArgs(uri);
  record().view->web_resource_requested.raise(static_cast<ICoreWebView2*>(record().view), args);
  Response* response = args->response;
  if (response) response->AddRef();
  args->Release();
  return response;
}

// The source URI is passed separately from the text, so tests can vary the sender origin while
// keeping the same request.
void send_message(const std::wstring& source, const std::string& text) {
  auto* args = new MessageArgs(source, wide(text));
  record().view->web_message_received.raise(static_cast<ICoreWebView2*>(record().view), args);
  args->Release();
}

// Builds the JSON the page bridge would post: a hostApi call to Window manage with callback id n
// and error id n+1. For example, key "k" with callback 11 gives "callback":11,"error":12 and ends
// with "__HOST_INVOKE_KEY__":"k"}. An empty key leaves the key field out entirely.
std::string request_text(const std::string& key, int callback, const std::string& operation) {
  std::string text = "{\"cmd\":\"hostApi\",\"callback\":" + std::to_string(callback) +
                     ",\"error\":" + std::to_string(callback + 1) +
                     ",\"__hostModule\":\"Window\",\"message\":{\"cmd\":\"manage\",\"data\":{\"cmd\":{\"type\":\"" +
                     operation + "\"}}}";
  if (!key.empty()) text += ",\"__HOST_INVOKE_KEY__\":\"" + key + "\"";
  return text + "}";
}

// A reply is recognised by finding window["_<id>"] in any script the host executed, for example
// window["_11"] for callback 11.
bool executed_callback(int id) {
  const std::wstring mark = L"window[\"_" + std::to_wstring(id) + L"\"]";
  for (const auto& script : record().view->executed) {
    if (script.find(mark) != std::wstring::npos) return true;
  }
  return false;
}

// Returns the cancel flag the host's handler left, so TRUE means blocked. Taking the handler list
// as a parameter lets the same code drive top-level and frame navigations.
BOOL navigate(Handlers<ICoreWebView2NavigationStartingEventHandler>& handlers, const std::wstring& uri) {
  auto* args = new NavigationArgs(uri);
  handlers.raise(static_cast<ICoreWebView2*>(record().view), args);
  const BOOL cancelled = args->cancel;
  args->Release();
  return cancelled;
}

// Returns the path the host chose, or "(cancelled)" if it cancelled, so one comparison covers both
// outcomes.
std::wstring download(const std::wstring& suggested) {
  auto* args = new DownloadArgs(suggested);
  record().view->download_starting.raise(static_cast<ICoreWebView2*>(record().view), args);
  std::wstring path = args->cancel ? L"(cancelled)" : args->path;
  args->Release();
  return path;
}

// --- the scenario -----------------------------------------------------------

struct Step {
  // This name is also the label used when the step throws or times out.
  std::string name;
  std::function<bool()> run;  // true once done; called again until then
};

std::vector<Step>& steps() {
  static std::vector<Step> s;
  return s;
}
// Index of the step being run; tick advances it only when that step reports done.
std::size_t current = 0;
// Absolute GetTickCount64 time after which an unfinished step fails. It is set 20 seconds ahead
// whenever a step is reached.
ULONGLONG step_deadline = 0;
// Bridge key scraped from the host's page scripts during start-up. Later steps send it, or a
// forgery of the same length.
std::string key;
// Entry page body, kept so the fallback response can be compared with it.
std::string entry_page;

// DONE is written before WM_CLOSE is posted, so it is in the log before the host reacts to the
// close.
void finish() {
  log_line("DONE");
  // The window closes as a user would close it.
  PostMessageW(record().parent, WM_CLOSE, 0, 0);
}

// Runs every 20 ms. It runs as many steps as finish in one pass and returns while a step is still
// pending. An exception fails that step, but the run moves on. A timeout ends the whole run, so
// later steps never run, and DONE still follows.
void CALLBACK tick(HWND, UINT, UINT_PTR timer, DWORD) {
  while (current < steps().size()) {
    Step& step = steps()[current];
    bool done = false;
    try {
      done = step.run();
    } catch (const std::exception& error) {
      check(step.name, false, error.what());
      done = true;
    }
    if (!done) {
      // Example: a step reached at tick 1000 has deadline 21000, so a poll at 21020 fails it with
      // "timed out".
      if (GetTickCount64() > step_deadline) {
        check(step.name, false, "timed out");
        break;
      }
      return;
    }
    ++current;
    step_deadline = GetTickCount64() + 20000;
  }
  KillTimer(nullptr, timer);
  finish();
}

// Steps run in the order they are added.
void add(std::string name, std::function<bool()> run) { steps().push_back({std::move(name), std::move(run)}); }

// Each step returns true when done. Only the two reply steps can return false; they wait for an
// answer that arrives later.
void build_scenario() {
  Record& r = record();
  add("start-up", [&r] {
    const auto expected = known_folder(FOLDERID_LocalAppData) / L"com.kovaplan.dose";
    check("user_data_folder", std::filesystem::path(r.user_data_folder) == expected, utf8(r.user_data_folder));
    // The exported function flattened the registration to "name secure authority allowed=origin".
    // One comparison therefore checks every setting and that exactly one scheme was registered.
    check("bundle_scheme_registered",
          r.schemes.size() == 1 && r.schemes[0] == L"kovaplan secure authority allowed=kovaplan://localhost",
          r.schemes.empty() ? "none" : utf8(r.schemes[0]));
    check("resource_filter", r.view->filters == std::vector<std::wstring>{L"kovaplan://*"});
    check("navigates_to_the_bundle", r.view->navigated == kOrigin + L"/", utf8(r.view->navigated));
    // Edge listeners, relay, bridge: all added before the navigation.
    bool bridge_added = false;
    // Only scripts added before Navigate are counted, so a bridge added late fails this check.
    // Exactly three are expected.
    for (std::size_t i = 0; i < r.view->scripts_at_navigation; ++i) {
      bridge_added = bridge_added || r.view->scripts[i].find(L"__HOST_IPC__") != std::wstring::npos;
    }
    check("page_scripts_before_navigation", r.view->scripts_at_navigation == 3 && bridge_added,
          std::to_string(r.view->scripts_at_navigation) + " scripts");
    check("external_drops_refused", r.allow_external_drop == 0);
    check("web_view_shown_and_sized", r.visible && r.bounds.right > 0 && r.bounds.bottom > 0);
    // Page scripts are the host's; the key is in the bridge's.
    std::smatch match;
    for (const auto& script : r.view->scripts) {
      const std::string text = utf8(script);
      // The last script that matches wins. The capture needs at least one non-quote character, so
      // bridge_key_found fails if no key is found.
      if (std::regex_search(text, match, std::regex("var KEY = \"([^\"]+)\";"))) key = match[1];
    }
    check("bridge_key_found", !key.empty());
    return true;
  });
  add("bundle requests", [] {
    Response* entry = request_resource(kOrigin + L"/");
    const bool ok = entry && entry->status == 200;
    check("entry_page_served", ok);
    // With no entry response, the remaining checks in this step are skipped, but the step still
    // counts as done.
    if (!entry) return true;
    entry_page = entry->body;
    check("entry_page_is_html", entry_page.find("<html") != std::string::npos || entry_page.find("<!doctype") != std::string::npos ||
                                    entry_page.find("<!DOCTYPE") != std::string::npos);
    check("content_type_header", entry->headers.find(L"Content-Type: text/html") != std::wstring::npos, utf8(entry->headers));
    check("allow_origin_header",
          entry->headers.find(L"Access-Control-Allow-Origin: kovaplan://localhost") != std::wstring::npos,
          utf8(entry->headers));
    entry->Release();
    // An unknown path under the bundle origin must return the entry page with status 200.
    // !entry_page.empty() stops two empty bodies from passing.
    Response* fallback = request_resource(kOrigin + L"/no/such/page");
    check("entry_page_for_a_path_that_is_no_file",
          fallback && fallback->status == 200 && fallback->body == entry_page && !entry_page.empty());
    if (fallback) fallback->Release();
    // The same scheme with another authority must get a 404. Leaving it unanswered (null) fails
    // the check.
    Response* other = request_resource(L"kovaplan://elsewhere/index.html");
    check("other_authority_not_served", other && other->status == 404);
    if (other) other->Release();
    return true;
  });
  add("keyed message", [] {
    send_message(kOrigin + L"/", request_text(key, 11, "toggleMaximize"));
    return true;
  });
  add("reply to the keyed message", [&r] {
    // Polled each tick until callback 11 is answered. IsZoomed then confirms that toggleMaximize
    // reached the window.
    if (!executed_callback(11)) return false;
    check("keyed_message_reaches_the_bridge_and_is_answered", IsZoomed(r.parent));
    return true;
  });
  add("dropped messages", [&r] {
    // These four requests should be dropped: no key, a wrong key of the right length, a foreign
    // origin, and another kovaplan authority. Request 61 is a valid marker sent last.
    send_message(kOrigin + L"/", request_text("", 21, "minimize"));
    send_message(kOrigin + L"/", request_text(std::string(key.size(), 'x'), 31, "minimize"));
    send_message(L"https://example.com/", request_text(key, 41, "minimize"));
    send_message(L"kovaplan://elsewhere/", request_text(key, 51, "minimize"));
    // Frames have channels of their own; the host never opens them.
    send_message(kOrigin + L"/", request_text(key, 61, "toggleMaximize"));
    return true;
  });
  add("reply after the dropped messages", [&r] {
    // Replies keep the order of the requests, so by the time the last one
    // is answered every earlier one would have been.
    if (!executed_callback(61)) return false;
    // Neither the callback id nor the error id of any dropped request, for example 21 and 22, may
    // appear.
    for (int id : {21, 22, 31, 32, 41, 42, 51, 52}) {
      check("dropped_message_" + std::to_string(id) + "_unanswered", !executed_callback(id));
    }
    // The dropped requests would have minimised. Request 61's own restore is
    // not judged: under Wine and openbox it can reach the window late, or not.
    check("dropped_messages_did_nothing", !IsIconic(r.parent));
    return true;
  });
  add("navigation lock", [&r] {
    // navigate returns FALSE when not cancelled, so only the same-origin path may pass.
    check("bundle_navigation_followed", !navigate(r.view->navigation_starting, kOrigin + L"/about"));
    check("file_navigation_cancelled", navigate(r.view->navigation_starting, L"file:///C:/windows/win.ini"));
    check("other_origin_navigation_cancelled", navigate(r.view->navigation_starting, L"kovaplan://elsewhere/"));
    check("dropped_link_navigation_cancelled", navigate(r.view->navigation_starting, L"ftp://example.com/file"));
    check("sub_frame_file_navigation_cancelled", navigate(r.view->frame_navigation_starting, L"file:///C:/x.html"));
    // The request must be marked handled with no new window supplied, so nothing opens.
    auto* args = new NewWindowArgs(L"file:///C:/x.html");
    r.view->new_window_requested.raise(static_cast<ICoreWebView2*>(r.view), args);
    check("new_window_handled_without_a_window", args->handled && !args->new_window_set);
    args->Release();
    return true;
  });
  add("downloads", [] {
    const auto downloads = known_folder(FOLDERID_Downloads);
    const auto taken = downloads / L"kovaplan-stand-in.csv";
    std::filesystem::remove(downloads / L"kovaplan-stand-in (1).csv");
    std::ofstream(taken) << "already here";
    const std::wstring first = download(L"C:\\somewhere\\kovaplan-stand-in.csv");
    check("download_never_overwrites", std::filesystem::path(first) == downloads / L"kovaplan-stand-in (1).csv",
          utf8(first));
    // ':', '<' and '>' each become '_' and the suggested directory is dropped, giving
    // Downloads\kovaplan_stand_in_.csv.
    const std::wstring odd = download(L"C:\\somewhere\\kovaplan:stand<in>.csv");
    check("download_name_made_safe", std::filesystem::path(odd) == downloads / L"kovaplan_stand_in_.csv", utf8(odd));
    // Only checks that the file lands in Downloads under a name other than CON.txt; the
    // replacement name is the host's choice.
    const std::wstring device = download(L"C:\\somewhere\\CON.txt");
    check("download_reserved_name_avoided", std::filesystem::path(device).parent_path() == downloads &&
                                                std::filesystem::path(device).filename() != L"CON.txt",
          utf8(device));
    // Only the pre-created file is removed here; the "(1)" name is cleared at the start of each
    // run.
    std::filesystem::remove(taken);
    return true;
  });
}

// This zero-delay timer fires once from the message loop, then kills itself. It builds the steps,
// sets the first deadline and starts tick at 20 ms.
void CALLBACK begin(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  build_scenario();
  step_deadline = GetTickCount64() + 20000;
  SetTimer(nullptr, 0, 20, &tick);
}

}  // namespace

// A thread timer with no window: its callbacks run on the calling thread, through that thread's
// message loop.
void start_scenario() { SetTimer(nullptr, 0, 0, &begin); }

}  // namespace stand_in

// Exported under the loader's entry name. It records the user data folder and scheme registrations
// and creates the Environment double. It then hands completion to post instead of invoking the
// handler inside this call.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR, PCWSTR user_data_folder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  using namespace stand_in;
  // A null handler fails before anything is recorded.
  if (!handler) return E_POINTER;
  Record& r = record();
  r.user_data_folder = user_data_folder ? user_data_folder : L"";
  // Registrations are read through ICoreWebView2EnvironmentOptions4. If options is null or lacks
  // that interface, none are recorded, and the scheme check reports "none".
  ICoreWebView2EnvironmentOptions4* options4 = nullptr;
  if (options && SUCCEEDED(options->QueryInterface(IID_ICoreWebView2EnvironmentOptions4,
                                                   reinterpret_cast<void**>(&options4)))) {
    UINT32 count = 0;
    ICoreWebView2CustomSchemeRegistration** schemes = nullptr;
    if (SUCCEEDED(options4->GetCustomSchemeRegistrations(&count, &schemes))) {
      for (UINT32 i = 0; i < count; ++i) {
        LPWSTR name = nullptr;
        BOOL secure = FALSE, authority = FALSE;
        UINT32 origin_count = 0;
        LPWSTR* origins = nullptr;
        schemes[i]->get_SchemeName(&name);
        schemes[i]->get_TreatAsSecure(&secure);
        schemes[i]->get_HasAuthorityComponent(&authority);
        schemes[i]->GetAllowedOrigins(&origin_count, &origins);
        std::wstring text = std::wstring(name ? name : L"") + (secure ? L" secure" : L"") + (authority ? L" authority" : L"");
        for (UINT32 o = 0; o < origin_count; ++o) {
          text += L" allowed=" + std::wstring(origins[o]);
          CoTaskMemFree(origins[o]);
        }
        CoTaskMemFree(origins);
        CoTaskMemFree(name);
        r.schemes.push_back(text);
        schemes[i]->Release();
      }
      CoTaskMemFree(schemes);
    }
    options4->Release();
  }
  r.environment = new Environment();
  // This reference keeps the handler alive until the posted lambda runs; the lambda releases it
  // after Invoke.
  handler->AddRef();
  post([handler] {
    handler->Invoke(S_OK, record().environment);
    handler->Release();
  });
  return S_OK;
}
