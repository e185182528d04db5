// IUnknown and IClassFactory; interfaces are abstract classes with the slots in order.
#pragma once

#include "platform/win32/errors.h"
#include "platform/win32/guid.h"

// Supplies the declaration macros of COM-style code and the two base interfaces, each tied to an
// IID that uuidof looks up by type. A caller gets another interface through QueryInterface and
// gives its reference back with Release.
#define interface struct
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define STDAPI extern "C" HRESULT STDAPICALLTYPE
#define STDAPI_(type) extern "C" type STDAPICALLTYPE
#define PURE = 0
#define THIS_
#define THIS void

struct IUnknown {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;
  // Takes the IID from the pointer's own type, so the two cannot disagree. Not virtual, so it adds
  // no slot; a derived class that declares its own QueryInterface hides it.
  template <class Q>
  HRESULT QueryInterface(Q** pp) {
    return QueryInterface(uuidof<Q>(), reinterpret_cast<void**>(pp));
  }

 protected:
  // Protected, so delete through an interface pointer does not compile, and not virtual, so the
  // table gets no extra slot.
  ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;
OX_DECLARE_IID(IUnknown, "{00000000-0000-0000-C000-000000000046}");
inline constexpr IID IID_IUnknown = uuidof<IUnknown>();

struct IClassFactory : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) = 0;
  virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};
OX_DECLARE_IID(IClassFactory, "{00000001-0000-0000-C000-000000000046}");
inline constexpr IID IID_IClassFactory = uuidof<IClassFactory>();
