// The framework's part of an aggregate. The outer object holds the inner
// object's own IUnknown, which alone controls the inner object's life; every
// other interface of the inner object hands its IUnknown calls to the outer
// object, so that the aggregate has one identity and one count.
#pragma once

#include <atomic>

#include "platform/win32/unknwn.h"

namespace nux {

class InnerObject {
 public:
  // Without an outer object the inner object is its own outer object.
  explicit InnerObject(IUnknown* outer) : outer_(outer ? outer : &own_) {}
  virtual ~InnerObject() = default;
  InnerObject(const InnerObject&) = delete;
  InnerObject& operator=(const InnerObject&) = delete;

  // The non-delegating IUnknown (count 0: the caller takes the first reference).
  IUnknown* Own() { return &own_; }

 protected:
  // The interface for riid other than IUnknown, or null.
  virtual void* FindInterface(REFIID riid) = 0;

  HRESULT OuterQueryInterface(REFIID riid, void** ppv) { return outer_->QueryInterface(riid, ppv); }
  ULONG OuterAddRef() { return outer_->AddRef(); }
  ULONG OuterRelease() { return outer_->Release(); }

 private:
  class OwnUnknown final : public IUnknown {
   public:
    explicit OwnUnknown(InnerObject* object) : object_(object) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
      if (!ppv) return E_POINTER;
      *ppv = nullptr;
      if (IsEqualIID(riid, IID_IUnknown)) {
        *ppv = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
      }
      void* found = object_->FindInterface(riid);
      if (!found) return E_NOINTERFACE;
      static_cast<IUnknown*>(found)->AddRef();
      *ppv = found;
      return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
      LONG n = --refs_;
      if (n == 0) delete object_;
      return ULONG(n);
    }

   private:
    InnerObject* object_;
    std::atomic<LONG> refs_{0};
  };

  OwnUnknown own_{this};
  IUnknown* outer_;
};

}  // namespace nux

// The IUnknown of an inner object's interfaces: every call goes to the outer object.
#define NUX_DELEGATING_IUNKNOWN                                                                      \
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {                      \
    return OuterQueryInterface(riid, ppv);                                                           \
  }                                                                                                  \
  ULONG STDMETHODCALLTYPE AddRef() override { return OuterAddRef(); }                                \
  ULONG STDMETHODCALLTYPE Release() override { return OuterRelease(); }
