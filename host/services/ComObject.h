// The IUnknown of the stand-in host's COM objects: one count for all
// interfaces, QueryInterface over the listed interfaces (IUnknown answered
// with the first), deletion at the last Release. An object is made with one
// reference, for its creator.
#pragma once

#include <atomic>

#include "platform/win32/unknwn.h"

namespace host {

template <class First, class... More>
class ComObject : public First, public More... {
 public:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;
  virtual ~ComObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<First>()))
      *ppv = static_cast<First*>(this);
    else
      ((*ppv = *ppv ? *ppv : (IsEqualIID(riid, uuidof<More>()) ? static_cast<More*>(this) : nullptr)), ...);
    if (!*ppv) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG n = --refs_;
    if (n == 0) delete this;
    return ULONG(n);
  }

 private:
  std::atomic<LONG> refs_{1};
};

}  // namespace host
