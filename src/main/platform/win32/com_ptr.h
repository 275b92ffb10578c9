#pragma once
// An owning COM interface pointer and a COM object for one WebView2
// callback interface (every handler of the SDK has one Invoke(a, b)).

#include <unknwn.h>

#include <atomic>
#include <functional>
#include <utility>

namespace kovaplan {

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr& other) : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ComPtr() { reset(); }

  // Takes over a reference the caller already holds.
  static ComPtr adopt(T* p) {
    ComPtr out;
    out.p_ = p;
    return out;
  }
  // Adds a reference of its own.
  static ComPtr share(T* p) {
    if (p) p->AddRef();
    return adopt(p);
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T** put() {
    reset();
    return &p_;
  }
  void reset() {
    if (p_) std::exchange(p_, nullptr)->Release();
  }

  template <class U>
  ComPtr<U> query(REFIID iid) const {
    ComPtr<U> out;
    if (p_) p_->QueryInterface(iid, reinterpret_cast<void**>(out.put()));
    return out;
  }

 private:
  T* p_ = nullptr;
};

// Reference counting and QueryInterface for a COM object of this process
// that implements `Interfaces`; the class names its interfaces in find().
template <class... Interfaces>
class ComObject : public Interfaces... {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = find(iid);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ComObject() = default;
  // The pointer for `iid` (IUnknown included), or nullptr.
  virtual void* find(REFIID iid) = 0;

 private:
  std::atomic<ULONG> refs_{1};
};

template <class Interface, class Invoke>
class Callback;

template <class Interface, class A, class B>
class Callback<Interface, HRESULT (Interface::*)(A, B)> final : public ComObject<Interface> {
 public:
  Callback(REFIID iid, std::function<HRESULT(A, B)> body) : iid_(iid), body_(std::move(body)) {}

  HRESULT STDMETHODCALLTYPE Invoke(A a, B b) override {
    // An exception must never cross back into the web view's code.
    try {
      return body_(a, b);
    } catch (...) {
      return E_FAIL;
    }
  }

 private:
  void* find(REFIID iid) override {
    return IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, iid_) ? static_cast<Interface*>(this) : nullptr;
  }

  IID iid_;
  std::function<HRESULT(A, B)> body_;
};

// A new handler object with one reference, owned by the returned pointer.
template <class Interface, class Body>
ComPtr<Interface> make_callback(REFIID iid, Body body) {
  using Invoke = decltype(&Interface::Invoke);
  return ComPtr<Interface>::adopt(new Callback<Interface, Invoke>(iid, std::move(body)));
}

}  // namespace kovaplan
