// COM object roots, a small interface map and the object that completes a class
// derived from a root (IUnknown, module lock, creation).
#pragma once

#include <new>

#include "platform/atl/atlcore.h"
#include "platform/atl/atlmodule.h"
#include "platform/win32/unknwn.h"

namespace ATL {

// The count while an object is being destroyed: references taken and dropped by
// its destructor can never bring it to zero again.
inline constexpr LONG kDestroyingRefCount = -LONG(0x7FFFFFFF / 2);  // -1073741823

class CComObjectRootBase {
 public:
  // Overridden by classes that build inner parts after construction.
  HRESULT FinalConstruct() { return S_OK; }
  void FinalRelease() {}

  LONG m_dwRef = 0;
};

template <class ThreadModel>
class CComObjectRootEx : public CComObjectRootBase {
 public:
  using ThreadModelType = ThreadModel;

  ULONG InternalAddRef() { return ThreadModel::Increment(&m_dwRef); }
  // Lowers the count and never destroys the object.
  ULONG InternalRelease() { return ThreadModel::Decrement(&m_dwRef); }
  HRESULT AtlInitialConstruct() { return m_critsec.Init(); }
  void Lock() { m_critsec.Lock(); }
  void Unlock() { m_critsec.Unlock(); }
  bool IsCriticalSectionInitialized() const { return m_critsec.IsInitialized(); }

 private:
  typename ThreadModel::AutoDeleteCriticalSection m_critsec;
};

// One row of an interface map: an id and the cast of the object to it.
struct AtlInterfaceEntry {
  const IID* iid;
  IUnknown* (*cast)(void* object);
};

// IUnknown is answered with the first entry; a match adds one reference.
inline HRESULT AtlInternalQueryInterface(void* object, const AtlInterfaceEntry* entries, REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!entries[0].iid) return E_NOINTERFACE;
  for (const AtlInterfaceEntry* e = entries; e->iid; ++e) {
    if (*e->iid == iid || (e == entries && iid == uuidof<IUnknown>())) {
      IUnknown* unk = e->cast(object);
      unk->AddRef();
      *ppv = unk;
      return S_OK;
    }
  }
  return E_NOINTERFACE;
}

}  // namespace ATL

// Interface map of a class: the interfaces QueryInterface answers, first one primary.
#define BEGIN_COM_MAP(cls)                                                \
  using ComMapClass = cls;                                                \
  HRESULT ComMapQueryInterface(REFIID iid, void** ppv) {                  \
    static const ::ATL::AtlInterfaceEntry entries[] = {
#define COM_INTERFACE_ENTRY_IID(id, itf)                                  \
  {&(id), [](void* o) -> IUnknown* { return static_cast<itf*>(static_cast<ComMapClass*>(o)); }},
#define COM_INTERFACE_ENTRY(itf) COM_INTERFACE_ENTRY_IID(uuidof<itf>(), itf)
#define END_COM_MAP()                                                     \
  {nullptr, nullptr}};                                                    \
  return ::ATL::AtlInternalQueryInterface(this, entries, iid, ppv);       \
  }

namespace ATL {

// Completes Base (a class on an object root with an interface map): IUnknown
// over the root's count, one module lock for its lifetime.
template <class Base>
class CComObject final : public Base {
 public:
  CComObject() { AtlModuleLock(); }
  ~CComObject() {
    this->m_dwRef = kDestroyingRefCount;
    this->FinalRelease();
    AtlModuleUnlock();
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    return this->ComMapQueryInterface(iid, ppv);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return this->InternalAddRef(); }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG n = this->InternalRelease();
    if (n == 0) {
      this->m_dwRef = kDestroyingRefCount;
      delete this;
    }
    return n;
  }

  // A new object with count 0 (the caller's QueryInterface or AddRef makes it 1).
  // The object holds one reference on itself while it finishes construction, so
  // that inner parts which take and drop references cannot destroy it.
  static HRESULT CreateInstance(CComObject<Base>** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    auto* p = new (std::nothrow) CComObject<Base>();
    if (!p) return E_OUTOFMEMORY;
    p->InternalAddRef();
    HRESULT hr = p->AtlInitialConstruct();
    if (SUCCEEDED(hr)) hr = p->FinalConstruct();
    p->InternalRelease();
    if (hr != S_OK) {
      delete p;
      return FAILED(hr) ? hr : E_FAIL;
    }
    *out = p;
    return S_OK;
  }
};

}  // namespace ATL
