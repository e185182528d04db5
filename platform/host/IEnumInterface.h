// Enumerator of interface ids (entries are pointers to GUIDs that stay valid
// while the enumerator lives).
#pragma once

#include "platform/win32/unknwn.h"

struct IEnumInterface : IUnknown {
  // E_POINTER for a null array, or a null fetched pointer when count is not 1.
  // S_OK when count entries were copied, else S_FALSE.
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, const GUID** out, ULONG* fetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumInterface** out) = 0;

 protected:
  ~IEnumInterface() = default;
};
OX_DECLARE_IID(IEnumInterface, "{0AE13F60-6A62-11D3-80B3-005004AD3C53}");
