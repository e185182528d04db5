// The class object through which the host makes and loads the persisted
// objects of one class id when it reads a host document.
#pragma once

#include "platform/host/IPersistObject.h"

struct IPersistClassObject : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetClassId(int* id) = 0;
  // *category: the class's category GUID, or null for none.
  virtual HRESULT STDMETHODCALLTYPE GetCategory(const GUID** category) = 0;
  // A BSTR already in *name is freed first.
  virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* name) = 0;
  // S_OK for the class's category, else S_FALSE.
  virtual HRESULT STDMETHODCALLTYPE IsCategory(const GUID* category) = 0;
  // A new object with its defaults, queried for riid.
  virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
  // A new object loaded from the stream; *object receives one reference.
  virtual HRESULT STDMETHODCALLTYPE CreateAndLoad(IUnknown* reserved, IPersistInStream* stream,
                                                  IPersistObject** object) = 0;

 protected:
  ~IPersistClassObject() = default;
};
OX_DECLARE_IID(IPersistClassObject, "{3AAE4790-6DF9-11D2-81EF-00C0DFE13362}");
