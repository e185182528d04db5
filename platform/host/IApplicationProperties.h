// The host application's property store: named values the host keeps for its
// extensions (IHostApplication::GetPropertyStore hands it out).
#pragma once

#include "platform/host/IWYKString.h"
#include "platform/win32/oleauto.h"

struct IApplicationProperties : IUnknown {
  // *value is left as it is when the store holds no such property.
  virtual HRESULT STDMETHODCALLTYPE GetBool(IWYKString* name, VARIANT_BOOL* value) = 0;

 protected:
  ~IApplicationProperties() = default;
};
OX_DECLARE_IID(IApplicationProperties, "{5B8E1C2A-7D40-4B9A-9E61-2F4C8A0D3B17}");
