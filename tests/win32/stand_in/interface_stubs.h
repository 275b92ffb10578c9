/*
 * Gives a body returning E_NOTIMPL to every method of each WebView2 interface the doubles
 * implement. A double can then override only the calls the host makes and still be a complete
 * class. Each Stubs class derives from exactly one SDK interface, which brings in every earlier
 * version of that interface; the methods are grouped by the version that declares them. IUnknown's
 * QueryInterface, AddRef and Release stay pure, so no Stubs class can be created alone;
 * Object<Stubs> supplies them. Every method is marked override, so a signature that differs from
 * WebView2.h fails to compile instead of adding a new virtual.
 */
#pragma once
// Every method of the SDK interfaces the test doubles implement, answering
// E_NOTIMPL (written out from WebView2.h of the pinned SDK); each double
// overrides what the host calls. QueryInterface and reference counting are
// the doubles' own.

#include <windows.h>

#include <WebView2.h>

namespace stand_in {

// Base of Environment, which overrides CreateCoreWebView2Controller and CreateWebResourceResponse;
// the other three calls answer E_NOTIMPL.
class EnvironmentStubs : public ICoreWebView2Environment {
 public:
  // ICoreWebView2Environment
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler *handler) override { return E_NOTIMPL; }
  // Overridden by Environment to wrap the content stream in a Response.
  HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream *content, int statusCode, LPCWSTR reasonPhrase, LPCWSTR headers, ICoreWebView2WebResourceResponse **response) override { return E_NOTIMPL; }
  // Not overridden, so a host asking for the browser version gets E_NOTIMPL and no string.
  HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR *versionInfo) override { return E_NOTIMPL; }
  // Not overridden, so subscribing to new-version notices fails.
  HRESULT STDMETHODCALLTYPE add_NewBrowserVersionAvailable(ICoreWebView2NewBrowserVersionAvailableEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(EventRegistrationToken token) override { return E_NOTIMPL; }
};

// Derives from ICoreWebView2Controller4, so one object covers the four controller versions that
// Controller lists as IIDs. Controller overrides put_IsVisible, put_Bounds,
// NotifyParentWindowPositionChanged, Close, get_CoreWebView2 and put_AllowExternalDrop.
class ControllerStubs : public ICoreWebView2Controller4 {
 public:
  // ICoreWebView2Controller
  HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL *isVisible) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL isVisible) override { return E_NOTIMPL; }
  // The getters for values Controller records are not overridden. Reading back bounds or
  // visibility therefore gives E_NOTIMPL, even after a put.
  HRESULT STDMETHODCALLTYPE get_Bounds(RECT *bounds) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override { return E_NOTIMPL; }
  // Zoom is not simulated; every zoom call, including SetBoundsAndZoomFactor, answers E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE get_ZoomFactor(double *zoomFactor) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_ZoomFactor(double zoomFactor) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_ZoomFactorChanged(ICoreWebView2ZoomFactorChangedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_ZoomFactorChanged(EventRegistrationToken token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT bounds, double zoomFactor) override { return E_NOTIMPL; }
  // Focus movement and the focus events are not simulated.
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_MoveFocusRequested(ICoreWebView2MoveFocusRequestedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_MoveFocusRequested(EventRegistrationToken token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_GotFocus(ICoreWebView2FocusChangedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_GotFocus(EventRegistrationToken token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_LostFocus(ICoreWebView2FocusChangedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_LostFocus(EventRegistrationToken token) override { return E_NOTIMPL; }
  // Not overridden, so a host subscribing to accelerator keys gets E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(EventRegistrationToken token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND *parentWindow) override { return E_NOTIMPL; }
  // Reparenting is not supported; both parent-window accessors answer E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND parentWindow) override { return E_NOTIMPL; }
  // Controller overrides this to return S_OK without recording anything.
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Close() override { return E_NOTIMPL; }
  // Controller overrides this to hand out its WebView with an added reference.
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2 **coreWebView2) override { return E_NOTIMPL; }
  // ICoreWebView2Controller2
  HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(COREWEBVIEW2_COLOR *value) override { return E_NOTIMPL; }
  // Setting a default background colour fails with E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR value) override { return E_NOTIMPL; }
  // ICoreWebView2Controller3
  HRESULT STDMETHODCALLTYPE get_RasterizationScale(double *scale) override { return E_NOTIMPL; }
  // Rasterization scale, monitor-scale detection and bounds mode are not simulated.
  HRESULT STDMETHODCALLTYPE put_RasterizationScale(double scale) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ShouldDetectMonitorScaleChanges(BOOL *value) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_ShouldDetectMonitorScaleChanges(BOOL value) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_RasterizationScaleChanged(ICoreWebView2RasterizationScaleChangedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_RasterizationScaleChanged(EventRegistrationToken token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_BoundsMode(COREWEBVIEW2_BOUNDS_MODE *boundsMode) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_BoundsMode(COREWEBVIEW2_BOUNDS_MODE boundsMode) override { return E_NOTIMPL; }
  // ICoreWebView2Controller4
  HRESULT STDMETHODCALLTYPE get_AllowExternalDrop(BOOL *value) override { return E_NOTIMPL; }
  // Overridden by Controller, which stores 1 or 0 in Record.
  HRESULT STDMETHODCALLTYPE put_AllowExternalDrop(BOOL value) override { return E_NOTIMPL; }
};

// Derives from ICoreWebView2_4, matching the four IIDs WebView answers to. WebView overrides the
// navigation, script, filter and Reload calls and eight add_ event methods.
class WebViewStubs : public ICoreWebView2_4 {
 public:
  // ICoreWebView2
  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings **settings) override { return E_NOTIMPL; }
  // Overridden to return the URI of the first Navigate.
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR *uri) override { return E_NOTIMPL; }
  // Overridden; only the first call starts the scenario.
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override { return E_NOTIMPL; }
  // Not overridden, so loading HTML from a string never starts the scenario.
  HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR htmlContent) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  // None of the remove_ methods here is overridden, because Handlers has no removal; unsubscribing
  // from any event answers E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE remove_NavigationStarting(EventRegistrationToken token) override { return E_NOTIMPL; }
  // Content loading, source, history and completion events are not simulated, and subscribing to
  // them fails.
  HRESULT STDMETHODCALLTYPE add_ContentLoading(ICoreWebView2ContentLoadingEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_ContentLoading(EventRegistrationToken token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_SourceChanged(ICoreWebView2SourceChangedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_SourceChanged(EventRegistrationToken token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_HistoryChanged(ICoreWebView2HistoryChangedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_HistoryChanged(EventRegistrationToken token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(EventRegistrationToken token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(ICoreWebView2NavigationStartingEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_FrameNavigationStarting(EventRegistrationToken token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_FrameNavigationCompleted(ICoreWebView2NavigationCompletedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_FrameNavigationCompleted(EventRegistrationToken token) override { return E_NOTIMPL; }
  // Script dialogs and permission requests are not simulated.
  HRESULT STDMETHODCALLTYPE add_ScriptDialogOpening(ICoreWebView2ScriptDialogOpeningEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_ScriptDialogOpening(EventRegistrationToken token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_PermissionRequested(ICoreWebView2PermissionRequestedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_PermissionRequested(EventRegistrationToken token) override { return E_NOTIMPL; }
  // Overridden by WebView to add to process_failed.
  HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_ProcessFailed(EventRegistrationToken token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(LPCWSTR javaScript, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler *handler) override { return E_NOTIMPL; }
  // Not overridden, even though AddScriptToExecuteOnDocumentCreated hands out ids such as "1".
  HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR javaScript, ICoreWebView2ExecuteScriptCompletedHandler *handler) override { return E_NOTIMPL; }
  // Preview capture is not simulated.
  HRESULT STDMETHODCALLTYPE CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT imageFormat, IStream *imageStream, ICoreWebView2CapturePreviewCompletedHandler *handler) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reload() override { return E_NOTIMPL; }
  // Posting messages to the page is not overridden; both the JSON and the string form answer
  // E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR webMessageAsJson) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR webMessageAsString) override { return E_NOTIMPL; }
  // Overridden by WebView to add to web_message_received.
  HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler *handler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(EventRegistrationToken token) override { return E_NOTIMPL; }
  // DevTools protocol calls and their event receivers are not simulated.
  HRESULT STDMETHODCALLTYPE CallDevToolsProtocolMethod(LPCWSTR methodName, LPCWSTR parametersAsJson, ICoreWebView2CallDevToolsProtocolMethodCompletedHandler *handler) override { return E_NOTIMPL; }
  // No browser process exists, so no process id is given.
  HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32 *value) override { return E_NOTIMPL; }
  // Back and forward history navigation is not simulated.
  HRESULT STDMETHODCALLTYPE get_CanGoBack(BOOL *canGoBack) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_CanGoForward(BOOL *canGoForward) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GoBack() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GoForward() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDevToolsProtocolEventReceiver(LPCWSTR eventName, ICoreWebView2DevToolsProtocolEventReceiver **receiver) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Stop() override { return E_NOTIMPL; }
  // Overridden by WebView to add to new_window_requested.
  HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(EventRegistrationToken token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_DocumentTitleChanged(ICoreWebView2DocumentTitleChangedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_DocumentTitleChanged(EventRegistrationToken token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR *title) override { return E_NOTIMPL; }
  // Host objects cannot be added to or removed from script.
  HRESULT STDMETHODCALLTYPE AddHostObjectToScript(LPCWSTR name, VARIANT *object) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RemoveHostObjectFromScript(LPCWSTR name) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OpenDevToolsWindow() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_ContainsFullScreenElementChanged(ICoreWebView2ContainsFullScreenElementChangedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_ContainsFullScreenElementChanged(EventRegistrationToken token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL *containsFullScreenElement) override { return E_NOTIMPL; }
  // Overridden by WebView to add to web_resource_requested.
  HRESULT STDMETHODCALLTYPE add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(EventRegistrationToken token) override { return E_NOTIMPL; }
  // The const on these by-value parameters is not part of the signature, so WebView's override
  // without it still matches.
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(const LPCWSTR uri, const COREWEBVIEW2_WEB_RESOURCE_CONTEXT resourceContext) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilter(const LPCWSTR uri, const COREWEBVIEW2_WEB_RESOURCE_CONTEXT resourceContext) override { return E_NOTIMPL; }
  // Overridden by WebView to add to window_close_requested.
  HRESULT STDMETHODCALLTYPE add_WindowCloseRequested(ICoreWebView2WindowCloseRequestedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_WindowCloseRequested(EventRegistrationToken token) override { return E_NOTIMPL; }
  // ICoreWebView2_2
  HRESULT STDMETHODCALLTYPE add_WebResourceResponseReceived(ICoreWebView2WebResourceResponseReceivedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_WebResourceResponseReceived(EventRegistrationToken token) override { return E_NOTIMPL; }
  // Not overridden; like every ICoreWebView2_2 member here, it answers E_NOTIMPL, so only Navigate
  // starts the scenario.
  HRESULT STDMETHODCALLTYPE NavigateWithWebResourceRequest(ICoreWebView2WebResourceRequest *request) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_DOMContentLoaded(ICoreWebView2DOMContentLoadedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_DOMContentLoaded(EventRegistrationToken token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_CookieManager(ICoreWebView2CookieManager **cookieManager) override { return E_NOTIMPL; }
  // Not overridden, so the host cannot reach the Environment through the web view.
  HRESULT STDMETHODCALLTYPE get_Environment(ICoreWebView2Environment **environment) override { return E_NOTIMPL; }
  // ICoreWebView2_3
  HRESULT STDMETHODCALLTYPE TrySuspend(ICoreWebView2TrySuspendCompletedHandler *handler) override { return E_NOTIMPL; }
  // Suspension and resume are not simulated.
  HRESULT STDMETHODCALLTYPE Resume() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_IsSuspended(BOOL *isSuspended) override { return E_NOTIMPL; }
  // Folder mapping is not overridden; a host relying on it gets E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE SetVirtualHostNameToFolderMapping(LPCWSTR hostName, LPCWSTR folderPath, COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND accessKind) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ClearVirtualHostNameToFolderMapping(LPCWSTR hostName) override { return E_NOTIMPL; }
  // ICoreWebView2_4
  HRESULT STDMETHODCALLTYPE add_FrameCreated(ICoreWebView2FrameCreatedEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_FrameCreated(EventRegistrationToken token) override { return E_NOTIMPL; }
  // Overridden by WebView to add to download_starting; the removal stays E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler *eventHandler, EventRegistrationToken *token) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_DownloadStarting(EventRegistrationToken token) override { return E_NOTIMPL; }
};

// ResourceArgs overrides get_Request, put_Response and get_ResourceContext.
class WebResourceRequestedArgsStubs : public ICoreWebView2WebResourceRequestedEventArgs {
 public:
  // ICoreWebView2WebResourceRequestedEventArgs
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest **request) override { return E_NOTIMPL; }
  // Not overridden: the host can set a response but cannot read it back.
  HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse **response) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse *response) override { return E_NOTIMPL; }
  // A host that asks for a deferral gets E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral **deferral) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT *context) override { return E_NOTIMPL; }
};

// Request overrides only get_Uri and get_Method; it cannot be changed and exposes no content or
// headers.
class WebResourceRequestStubs : public ICoreWebView2WebResourceRequest {
 public:
  // ICoreWebView2WebResourceRequest
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR *uri) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR uri) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Method(LPWSTR *method) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR method) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Content(IStream **content) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Content(IStream *content) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders **headers) override { return E_NOTIMPL; }
};

// Response overrides only get_StatusCode and get_ReasonPhrase; the scenario reads its body and
// headers directly from its fields.
class WebResourceResponseStubs : public ICoreWebView2WebResourceResponse {
 public:
  // ICoreWebView2WebResourceResponse
  HRESULT STDMETHODCALLTYPE get_Content(IStream **content) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Content(IStream *content) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpResponseHeaders **headers) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_StatusCode(int *statusCode) override { return E_NOTIMPL; }
  // Not overridden, so status and reason stay as CreateWebResourceResponse set them.
  HRESULT STDMETHODCALLTYPE put_StatusCode(int statusCode) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR *reasonPhrase) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR reasonPhrase) override { return E_NOTIMPL; }
};

// MessageArgs overrides get_Source and TryGetWebMessageAsString.
class WebMessageArgsStubs : public ICoreWebView2WebMessageReceivedEventArgs {
 public:
  // ICoreWebView2WebMessageReceivedEventArgs
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR *value) override { return E_NOTIMPL; }
  // Not overridden: a host reading messages as JSON gets E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR *value) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR *value) override { return E_NOTIMPL; }
};

// NavigationArgs overrides get_Uri and both Cancel accessors.
class NavigationStartingArgsStubs : public ICoreWebView2NavigationStartingEventArgs {
 public:
  // ICoreWebView2NavigationStartingEventArgs
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR *uri) override { return E_NOTIMPL; }
  // User-initiated, redirect, header and navigation id queries are not simulated.
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL *isUserInitiated) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL *isRedirected) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_RequestHeaders(ICoreWebView2HttpRequestHeaders **requestHeaders) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL *cancel) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64 *navigationId) override { return E_NOTIMPL; }
};

// NewWindowArgs overrides get_Uri, put_NewWindow and both Handled accessors.
class NewWindowArgsStubs : public ICoreWebView2NewWindowRequestedEventArgs {
 public:
  // ICoreWebView2NewWindowRequestedEventArgs
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR *uri) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2 *newWindow) override { return E_NOTIMPL; }
  // Not overridden: put_NewWindow only sets a flag, so no window can be read back.
  HRESULT STDMETHODCALLTYPE get_NewWindow(ICoreWebView2 **newWindow) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL *handled) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL *isUserInitiated) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral **deferral) override { return E_NOTIMPL; }
  // Window features and deferrals are not simulated.
  HRESULT STDMETHODCALLTYPE get_WindowFeatures(ICoreWebView2WindowFeatures **value) override { return E_NOTIMPL; }
};

// DownloadArgs overrides both Cancel and both ResultFilePath accessors.
class DownloadStartingArgsStubs : public ICoreWebView2DownloadStartingEventArgs {
 public:
  // ICoreWebView2DownloadStartingEventArgs
  HRESULT STDMETHODCALLTYPE get_DownloadOperation(ICoreWebView2DownloadOperation **downloadOperation) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL *cancel) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR *resultFilePath) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR resultFilePath) override { return E_NOTIMPL; }
  // Handled is not overridden here, unlike on NewWindowArgs, so both accessors answer E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL *handled) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override { return E_NOTIMPL; }
  // Deferral is not simulated.
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral **deferral) override { return E_NOTIMPL; }
};

}  // namespace stand_in
