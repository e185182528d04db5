// The IUnknown of plain COM objects: one interlocked count for all interfaces,
// deletion when it reaches zero.
#pragma once

#include "platform/atl/atlcom.h"
#include "platform/win32/interlocked.h"
#include "platform/win32/unknwn.h"

// One interface I. QueryInterface answers IUnknown and I.
template <class I>
class SimpleUnknownImp1 : public I {
 public:
  SimpleUnknownImp1() = default;
  SimpleUnknownImp1(const SimpleUnknownImp1&) = delete;
  SimpleUnknownImp1& operator=(const SimpleUnknownImp1&) = delete;
  virtual ~SimpleUnknownImp1() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (iid == uuidof<IUnknown>() || iid == uuidof<I>()) {
      *ppv = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&m_refCount)); }
  ULONG STDMETHODCALLTYPE Release() override {
    LONG n = InterlockedDecrement(&m_refCount);
    if (n == 0) {
      m_refCount = ATL::kDestroyingRefCount;  // references taken while dying can't delete it again
      delete this;
    }
    return ULONG(n);
  }

 protected:
  LONG m_refCount = 0;
};

// Further interfaces of the same object on the one count; the first interface is
// primary (IUnknown is answered with it).
template <class I1, class... More>
class SimpleUnknownImpN : public SimpleUnknownImp1<I1>, public More... {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    void* found = nullptr;
    ((found = found ? found : (iid == uuidof<More>() ? static_cast<void*>(static_cast<More*>(this)) : nullptr)),
     ...);
    if (found) {
      *ppv = found;
      AddRef();
      return S_OK;
    }
    return SimpleUnknownImp1<I1>::QueryInterface(iid, ppv);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return SimpleUnknownImp1<I1>::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return SimpleUnknownImp1<I1>::Release(); }
};

template <class I1, class I2>
class SimpleUnknownImp2 : public SimpleUnknownImpN<I1, I2> {};

template <class I1, class I2, class I3, class I4, class I5>
class SimpleUnknownImp5 : public SimpleUnknownImpN<I1, I2, I3, I4, I5> {};
