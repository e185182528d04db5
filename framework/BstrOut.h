// Texts handed to the host as BSTRs.
#pragma once

#include "foundation/WYKString.h"
#include "platform/win32/oleauto.h"

namespace WYKCOM {

// A BSTR already in the slot is freed first; an empty text leaves a null BSTR;
// a null slot is S_OK and nothing. E_OUTOFMEMORY when the copy can't be made.
inline HRESULT StringToBstrOut(const WYK::String& text, BSTR* out) {
  if (!out) return S_OK;
  SysFreeString(*out);
  *out = nullptr;
  if (text.IsEmpty()) return S_OK;
  *out = SysAllocStringLen(text.CStr(), UINT(text.GetLength()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace WYKCOM
