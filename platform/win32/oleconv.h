// Automation arguments and value conversion: DISPPARAMS as an automation call
// passes its arguments, and VariantChangeTypeEx.
#pragma once

#include "platform/win32/oleauto.h"

using DISPID = LONG;
#define DISPID_PROPERTYPUT (-3)

struct DISPPARAMS {
  VARIANTARG* rgvarg;         // the arguments, last one first
  DISPID* rgdispidNamedArgs;  // ids of the named ones (the first cNamedArgs of rgvarg)
  UINT cArgs;
  UINT cNamedArgs;
};

// VariantChangeTypeEx flags.
#define VARIANT_NOVALUEPROP 0x01
#define VARIANT_ALPHABOOL 0x02
#define VARIANT_NOUSEROVERRIDE 0x04
#define VARIANT_LOCALBOOL 0x10

// Converts src to the type vt into dst (dst may be src). Supported targets:
// VT_BSTR, VT_I4, VT_R8 and VT_BOOL from VT_EMPTY, the integer and real types,
// VT_BOOL and VT_BSTR; numbers are written and read as the locale writes them,
// and only US English (1033) and the neutral defaults are known, with '.' as
// the decimal point. A bool becomes "-1" or "0" ("True"/"False" with
// VARIANT_ALPHABOOL). Anything else: DISP_E_TYPEMISMATCH, and dst is left as it
// was; a text that is no number: DISP_E_TYPEMISMATCH; out of range:
// DISP_E_OVERFLOW.
HRESULT VariantChangeTypeEx(VARIANT* dst, const VARIANT* src, LCID lcid, USHORT flags, VARTYPE vt);
HRESULT VariantChangeType(VARIANT* dst, const VARIANT* src, USHORT flags, VARTYPE vt);
