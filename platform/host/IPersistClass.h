// The class object through which the host makes and loads the persisted objects
// of one class (IPersistObject) when it reads a host document.
#pragma once

#include "platform/host/IPersistObject.h"
#include "platform/win32/oleauto.h"

struct IPersistClassObject : IUnknown {
  // The persisted-object class id the class's objects report (GetClassId).
  virtual HRESULT STDMETHODCALLTYPE GetClassId(int* id) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCategory(const GUID** category) = 0;
  // A BSTR already in the slot is freed first; an empty name is a null BSTR.
  virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* name) = 0;
  // S_OK for the class's category, S_FALSE otherwise.
  virtual HRESULT STDMETHODCALLTYPE IsCategory(const GUID* category) = 0;
  // A new object with its defaults, queried for riid. No aggregation: E_FAIL
  // when outer is given.
  virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
  // A new object loaded from the stream: *object receives it with one
  // reference (also when the load fails); the result is the load's.
  virtual HRESULT STDMETHODCALLTYPE CreateAndLoad(IUnknown* reserved, IPersistInStream* stream,
                                                  IPersistObject** object) = 0;

 protected:
  ~IPersistClassObject() = default;
};
OX_DECLARE_IID(IPersistClassObject, "{3AAE4790-6DF9-11D2-81EF-00C0DFE13362}");
