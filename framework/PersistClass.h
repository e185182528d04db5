// The class object of a persisted class T: the host makes T's objects through
// it, and recreates them from a host document's streams (CreateAndLoad). One
// static instance per class; it links itself into the module's class-object
// list as it is constructed, so that the registration at load hands it to the
// framework.
//
// T offers: static HRESULT Create(T** out) (defaults, one reference), and
// IPersistObject as its first base.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>

#include "foundation/InterfacePtr.h"
#include "foundation/WYKString.h"
#include "framework/BstrOut.h"
#include "framework/ComEntry.h"
#include "framework/LinkedClassObject.h"
#include "platform/host/IPersistClass.h"
#include "platform/host/NUXDocuments.h"

// The name a persisted class is known by: the keyword of its declaration, a
// blank and its qualified name ("struct Oxavent::PersistSettings").
template <class T>
WYK::String PersistClassName(const char* keyword) {
  int status = 0;
  char* plain = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
  std::string name = std::string(keyword) + " " + (status == 0 && plain ? plain : typeid(T).name());
  std::free(plain);
  return WYK::String(std::wstring(name.begin(), name.end()).c_str());
}

// IdGetter: the class id's getter (FrameworkIds.h).
template <class T, DWORD (*IdGetter)()>
class NUXPersistClass final : public IPersistClassObject,
                              public IGenericClassObject,
                              public INUXClassObject,
                              public WYK::ClassObjectList {
 public:
  // Makes its name and fetches its class id (which may reach the framework).
  explicit NUXPersistClass(const char* keyword) : m_name(PersistClassName<T>(keyword)), m_id(IdGetter()) {}
  ~NUXPersistClass() override { m_name.Release(); }

  IUnknown* GetClassObject() override { return static_cast<IPersistClassObject*>(this); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<IPersistClassObject>()))
      *ppv = static_cast<IPersistClassObject*>(this);
    else if (IsEqualIID(riid, uuidof<IGenericClassObject>()))
      *ppv = static_cast<IGenericClassObject*>(this);
    else if (IsEqualIID(riid, uuidof<INUXClassObject>()))
      *ppv = static_cast<INUXClassObject*>(this);
    else
      return E_NOINTERFACE;
    return S_OK;
  }
  // A static object: no counting.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE GetClassId(int* id) override {
    if (!id) return E_POINTER;
    if (!m_id) m_id = IdGetter();
    *id = int(m_id);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCategory(const GUID** category) override {
    if (category) *category = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override {
    return WYKCOM::GuardHResult([&] { return WYKCOM::StringToBstrOut(m_name, name); });
  }
  HRESULT STDMETHODCALLTYPE IsCategory(const GUID* category) override {
    const GUID* own = nullptr;
    if (category == own) return S_OK;
    return S_FALSE;  // no category: only the same (null) pointer matches
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return E_FAIL;
    return WYKCOM::GuardHResult([&]() -> HRESULT {
      T* made = nullptr;
      HRESULT hr = T::Create(&made);
      if (FAILED(hr)) return hr;
      ReleaseInterfacePtr<IPersistObject> hold;
      hold.Attach(static_cast<IPersistObject*>(made));
      return hold->QueryInterface(riid, object);
    });
  }
  HRESULT STDMETHODCALLTYPE CreateAndLoad(IUnknown*, IPersistInStream* stream, IPersistObject** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    return WYKCOM::GuardHResult([&]() -> HRESULT {
      T* made = nullptr;
      HRESULT hr = T::Create(&made);
      if (FAILED(hr)) return hr;
      *object = static_cast<IPersistObject*>(made);
      return stream ? (*object)->Load(stream) : E_POINTER;
    });
  }

 private:
  WYK::String m_name;
  DWORD m_id;
};
