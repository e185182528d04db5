// The host's own view of what extensions registered with the framework: the
// host program looks its class objects and message classes up here. Answered
// by the framework's class object (CLSID_NUXFrameWork).
#pragma once

#include "platform/host/NUXFramework.h"

struct IHostRegisteredObjects : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetClassObjectCount(int* count) = 0;
  // In registration order; adds a reference. E_INVALIDARG out of range.
  virtual HRESULT STDMETHODCALLTYPE GetClassObject(int index, IUnknown** object) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetMessageClassCount(int* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetMessageClass(int index, IMsgIdMessageClassObject** messageClass) = 0;

 protected:
  ~IHostRegisteredObjects() = default;
};
OX_DECLARE_IID(IHostRegisteredObjects, "{7D3E2A14-5B8C-4F60-A1D7-93C2E4B50F68}");
