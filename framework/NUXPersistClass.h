// The class object of a persisted class T: the host makes and loads T's
// objects through it when it reads a host document. The module keeps one
// static instance per class, which links itself into the module's
// class-object list as it is constructed; counting is off (AddRef and
// Release answer 1).
//
// NUXPersistTraits<T> gives the class's name (kName) and its class id
// (ClassId(), 0 while the framework gives none). T has
// static HRESULT Create(T** out) and its IUnknown is its IPersistObject.
#pragma once

#include <new>

#include "foundation/WYKString.h"
#include "framework/BstrOut.h"
#include "framework/ClassObject.h"
#include "framework/LinkedClassObject.h"
#include "platform/host/IPersistClassObject.h"
#include "platform/host/NUXDocuments.h"
#include "platform/win32/return_if_failed.h"

template <class T>
struct NUXPersistTraits;

class NUXPersistClassBase : public IPersistClassObject,
                            public IGenericClassObject,
                            public NUXClassObject,
                            public WYK::ClassObjectList {
 public:
  NUXPersistClassBase(const wchar_t* name, DWORD classId) : m_name(name), m_classId(classId) {}
  NUXPersistClassBase(const NUXPersistClassBase&) = delete;
  NUXPersistClassBase& operator=(const NUXPersistClassBase&) = delete;
  virtual ~NUXPersistClassBase() = default;

  // IUnknown is the IPersistClassObject pointer.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == uuidof<IPersistClassObject>())
      *ppv = static_cast<IPersistClassObject*>(this);
    else if (riid == uuidof<IGenericClassObject>())
      *ppv = static_cast<IGenericClassObject*>(this);
    else
      return NUXClassObject::ComMapQueryInterface(riid, ppv);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE GetClassId(int* id) override {
    if (!id) return E_POINTER;
    if (!m_classId) m_classId = FetchClassId();
    *id = int(m_classId);
    return m_classId ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE GetCategory(const GUID** category) override {
    if (!category) return E_POINTER;
    *category = m_category;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override { return WYKCOM::StringToBstrOut(m_name, name); }
  HRESULT STDMETHODCALLTYPE IsCategory(const GUID* category) override {
    if (category == m_category) return S_OK;
    return category && m_category && *category == *m_category ? S_OK : S_FALSE;
  }

  const WYK::String& Name() const { return m_name; }
  // What the registration hands the framework's class-object registry.
  IUnknown* GetClassObject() override { return static_cast<IPersistClassObject*>(this); }

 protected:
  virtual DWORD FetchClassId() const = 0;

 private:
  WYK::String m_name;
  DWORD m_classId;
  const GUID* m_category = nullptr;  // persisted classes of the module have none
};

template <class T>
class NUXPersistClass final : public NUXPersistClassBase {
 public:
  using Traits = NUXPersistTraits<T>;

  // Makes the name and fetches the class id (which may load the framework).
  NUXPersistClass() : NUXPersistClassBase(Traits::kName, Traits::ClassId()) {}

  // The object is made with its defaults; no aggregation.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return E_FAIL;
    T* made = nullptr;
    OX_RETURN_IF_FAILED(Make(&made));
    HRESULT hr = made->QueryInterface(riid, object);
    made->Release();
    return hr;
  }

  // A failing load answers its failure with a null *object (the new object is
  // released), so that nothing is handed out that the caller would not free.
  HRESULT STDMETHODCALLTYPE CreateAndLoad(IUnknown*, IPersistInStream* stream, IPersistObject** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    T* made = nullptr;
    OX_RETURN_IF_FAILED(Make(&made));
    HRESULT hr = made->Load(stream);
    if (FAILED(hr)) {
      made->Release();
      return hr;
    }
    *object = made;
    return hr;
  }

 private:
  DWORD FetchClassId() const override { return Traits::ClassId(); }
  static HRESULT Make(T** out) {
    try {
      return T::Create(out);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }
};
