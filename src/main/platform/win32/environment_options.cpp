/*
 * Builds the WebView2 environment options as hand-written COM objects: a SchemeRegistration for
 * one custom scheme with one allowed origin, wrapped in an EnvironmentOptions that hands it to the
 * SDK through GetCustomSchemeRegistrations. Each object starts with one reference from ComObject,
 * and make_environment_options adopts that reference, so after it returns the options object holds
 * the only reference to the registration. Every text a getter returns is a fresh CoTaskMemAlloc
 * copy.
 */
#include "platform/win32/environment_options.h"

#include <cstring>
#include <vector>

namespace kovaplan {
namespace {

// The SDK's callers free returned texts with CoTaskMemFree.
HRESULT copy_out(const std::wstring& text, LPWSTR* out) {
  // The size counts the terminating NUL: L"abc" needs (3 + 1) * sizeof(wchar_t) bytes, so copying
  // that many from c_str() carries the terminator along.
  if (!out) return E_POINTER;
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (!*out) return E_OUTOFMEMORY;
  std::memcpy(*out, text.c_str(), bytes);
  return S_OK;
}

class SchemeRegistration final : public ComObject<ICoreWebView2CustomSchemeRegistration> {
 public:
  // Starts with exactly one allowed origin; SetAllowedOrigins may replace the whole list later.
  SchemeRegistration(std::wstring scheme, std::wstring origin) : scheme_(std::move(scheme)) {
    origins_.push_back(std::move(origin));
  }

  HRESULT STDMETHODCALLTYPE get_SchemeName(LPWSTR* name) override { return copy_out(scheme_, name); }
  HRESULT STDMETHODCALLTYPE get_TreatAsSecure(BOOL* value) override { return read(secure_, value); }
  // The comma expression stores the value, then yields S_OK.
  HRESULT STDMETHODCALLTYPE put_TreatAsSecure(BOOL value) override { return secure_ = value, S_OK; }
  HRESULT STDMETHODCALLTYPE GetAllowedOrigins(UINT32* count, LPWSTR** origins) override {
    if (!count || !origins) return E_POINTER;
    *count = 0;
    *origins = static_cast<LPWSTR*>(CoTaskMemAlloc(origins_.size() * sizeof(LPWSTR)));
    if (!*origins) return E_OUTOFMEMORY;
    for (const auto& origin : origins_) {
      // Each copy goes into the next slot and `count` grows only after it succeeds, so `count`
      // always matches the slots filled.
      const HRESULT hr = copy_out(origin, &(*origins)[*count]);
      if (FAILED(hr)) return hr;
      ++*count;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetAllowedOrigins(UINT32 count, LPCWSTR* origins) override {
    // A zero count with a null array is accepted and empties the list, since origins + 0 forms an
    // empty range.
    if (count && !origins) return E_POINTER;
    origins_.assign(origins, origins + count);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_HasAuthorityComponent(BOOL* value) override { return read(authority_, value); }
  HRESULT STDMETHODCALLTYPE put_HasAuthorityComponent(BOOL value) override { return authority_ = value, S_OK; }

 private:
  void* find(REFIID iid) override {
    return IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ICoreWebView2CustomSchemeRegistration)
               ? static_cast<ICoreWebView2CustomSchemeRegistration*>(this)
               : nullptr;
  }
  // Shared by both BOOL getters: rejects a null out pointer, otherwise writes the field.
  static HRESULT read(BOOL field, BOOL* out) { return out ? (*out = field, S_OK) : E_POINTER; }

  std::wstring scheme_;
  std::vector<std::wstring> origins_;
  BOOL secure_ = TRUE;
  BOOL authority_ = TRUE;
};

class EnvironmentOptions final
    : public ComObject<ICoreWebView2EnvironmentOptions, ICoreWebView2EnvironmentOptions4> {
 public:
  // Takes over the caller's reference; this object then owns the registration.
  explicit EnvironmentOptions(ComPtr<ICoreWebView2CustomSchemeRegistration> scheme) {
    schemes_.push_back(std::move(scheme));
  }

  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override { return copy_out(arguments_, value); }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override { return set(arguments_, value); }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return copy_out(language_, value); }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override { return set(language_, value); }
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override {
    return copy_out(target_version_, value);
  }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override {
    return set(target_version_, value);
  }
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override {
    // Single sign-on is always reported off, and the setter below ignores its value.
    return allow ? (*allow = FALSE, S_OK) : E_POINTER;
  }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override { return S_OK; }

  HRESULT STDMETHODCALLTYPE GetCustomSchemeRegistrations(UINT32* count,
                                                         ICoreWebView2CustomSchemeRegistration*** schemes) override {
    if (!count || !schemes) return E_POINTER;
    *schemes = static_cast<ICoreWebView2CustomSchemeRegistration**>(
        CoTaskMemAlloc(schemes_.size() * sizeof(ICoreWebView2CustomSchemeRegistration*)));
    if (!*schemes) return E_OUTOFMEMORY;
    // Each handed-out pointer gets its own AddRef, so the caller releases every entry and frees
    // the array itself; the vector keeps its own references.
    for (std::size_t i = 0; i < schemes_.size(); ++i) {
      (*schemes)[i] = schemes_[i].get();
      (*schemes)[i]->AddRef();
    }
    *count = static_cast<UINT32>(schemes_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetCustomSchemeRegistrations(UINT32 count,
                                                         ICoreWebView2CustomSchemeRegistration** schemes) override {
    if (count && !schemes) return E_POINTER;
    // Clearing releases the old registrations; share adds a reference to each incoming one because
    // the caller keeps its own.
    schemes_.clear();
    for (UINT32 i = 0; i < count; ++i) schemes_.push_back(ComPtr<ICoreWebView2CustomSchemeRegistration>::share(schemes[i]));
    return S_OK;
  }

 private:
  void* find(REFIID iid) override {
    // IUnknown resolves to the base options interface, so QueryInterface for IUnknown always
    // yields the same pointer.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions)) {
      return static_cast<ICoreWebView2EnvironmentOptions*>(this);
    }
    if (IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions4)) return static_cast<ICoreWebView2EnvironmentOptions4*>(this);
    return nullptr;
  }
  static HRESULT set(std::wstring& field, LPCWSTR value) {
    // A null text is stored as empty, so a getter can still return a valid copy.
    field = value ? value : L"";
    return S_OK;
  }

  std::wstring arguments_;
  std::wstring language_;
  // The runtime the pinned SDK was built against (the build passes it in,
  // as the SDK's own options helper would report it).
  std::wstring target_version_ = KOVAPLAN_WEBVIEW2_TARGET_VERSION;
  // Owning references; the registrations live as long as this options object.
  std::vector<ComPtr<ICoreWebView2CustomSchemeRegistration>> schemes_;
};

}  // namespace

ComPtr<ICoreWebView2EnvironmentOptions> make_environment_options(const std::wstring& scheme,
                                                                  const std::wstring& origin) {
  // adopt, not share: new already leaves the reference count at 1, and adding another would keep
  // the object alive forever.
  auto registration =
      ComPtr<ICoreWebView2CustomSchemeRegistration>::adopt(new SchemeRegistration(scheme, origin));
  // The registration is moved into the options, so no second reference stays behind here.
  return ComPtr<ICoreWebView2EnvironmentOptions>::adopt(new EnvironmentOptions(std::move(registration)));
}

}  // namespace kovaplan
