// The framework's services other than the registry's own: each is one object
// per process that lives as long as the library.
#pragma once

#include "platform/host/NUXCommands.h"
#include "platform/host/IDragScale.h"
#include "platform/host/NUXDocuments.h"

namespace nux {

INUXCommandService* CommandService();
INUXClassEntryService* ClassEntryService();
IGenericClassObject* GenericClassObject();
IDragScaleFactory* DragScaleFactory();
INUXDocumentFactory* DocumentFactory();
INUXDocClassFactory* DocClassFactory();

// For the tests: the command id that the inner class objects answer as handled
// (0: none).
void SetInnerHandledCommand(DWORD id);
// For the tests: the factories and the generic class object make no inner objects.
void WithholdInnerObjects(bool withhold);

}  // namespace nux

// A service object of the library: no count of its own.
#define NUX_STATIC_IUNKNOWN(Itf)                                                                    \
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {                     \
    if (!ppv) return E_POINTER;                                                                     \
    *ppv = nullptr;                                                                                 \
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<Itf>())) return E_NOINTERFACE; \
    *ppv = static_cast<Itf*>(this);                                                                 \
    return S_OK;                                                                                    \
  }                                                                                                 \
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }                                           \
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
