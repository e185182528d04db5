/*
 * Converts a VARIANT in two steps: Read reduces the source to a Value of one kind, then ToText,
 * ToLong, ToReal or ToBool turns that Value into the target type. ToLong and ToBool fall back on
 * ToReal for kinds they do not handle themselves, so number parsing and its error codes stay in
 * ParseNumber. The result is built in a local VARIANT and replaces dst only after every step has
 * succeeded.
 */
#include "platform/win32/oleconv.h"

#include <cerrno>
#include <limits>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>

#include "platform/win32/errors.h"

namespace {

// LONG is 32 bits here, unlike the C long.
constexpr LONGLONG kLongMin = std::numeric_limits<LONG>::min();
constexpr LONGLONG kLongMax = std::numeric_limits<LONG>::max();

// A source value reduced to one of a few kinds.
struct Value {
  // The kind says which member below holds the value; the others keep their defaults.
  enum Kind { Empty, Signed, Unsigned, Real, Bool, Text } kind = Empty;
  LONGLONG s = 0;
  ULONGLONG u = 0;
  double r = 0;
  int realDigits = 15;  // significant digits when written
  bool b = false;
  std::wstring text;
};

bool KnownLocale(LCID lcid) {
  // The language sits in the low 16 bits of an LCID; the sort order above them is ignored.
  WORD lang = WORD(lcid & 0xFFFF);
  return lang == 0x0409 || lang == LANG_NEUTRAL || lang == LANG_USER_DEFAULT || lang == LANG_SYSTEM_DEFAULT;
}

bool Read(const VARIANT& v, Value& out) {
  // With these two flags refused, the switch can compare the whole vt without masking.
  if (v.vt & (VT_BYREF | VT_ARRAY)) return false;
  switch (v.vt) {
    case VT_EMPTY: out.kind = Value::Empty; return true;
    case VT_I1: out.kind = Value::Signed; out.s = v.cVal; return true;
    case VT_I2: out.kind = Value::Signed; out.s = v.iVal; return true;
    case VT_I4: out.kind = Value::Signed; out.s = v.lVal; return true;
    case VT_INT: out.kind = Value::Signed; out.s = v.intVal; return true;
    case VT_I8: out.kind = Value::Signed; out.s = v.llVal; return true;
    case VT_UI1: out.kind = Value::Unsigned; out.u = v.bVal; return true;
    case VT_UI2: out.kind = Value::Unsigned; out.u = v.uiVal; return true;
    case VT_UI4: out.kind = Value::Unsigned; out.u = v.ulVal; return true;
    case VT_UINT: out.kind = Value::Unsigned; out.u = v.uintVal; return true;
    case VT_UI8: out.kind = Value::Unsigned; out.u = v.ullVal; return true;
    // A float carries about 7 significant digits. Written with 15, 0.1f would come out as
    // 0.100000001490116.
    case VT_R4: out.kind = Value::Real; out.r = v.fltVal; out.realDigits = 7; return true;
    case VT_R8: out.kind = Value::Real; out.r = v.dblVal; return true;
    case VT_BOOL: out.kind = Value::Bool; out.b = v.boolVal != 0; return true;
    case VT_BSTR:
      out.kind = Value::Text;
      // The length comes from the BSTR prefix, so embedded zeros are kept, and a null BSTR reads
      // as empty text.
      out.text = v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : std::wstring();
      return true;
    default: return false;
  }
}

std::wstring Trimmed(const std::wstring& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::iswspace(wint_t(s[a]))) ++a;
  while (b > a && std::iswspace(wint_t(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// The text as a number: a real, whole or not.
HRESULT ParseNumber(const std::wstring& text, double& out) {
  std::wstring t = Trimmed(text);
  if (t.empty()) return DISP_E_TYPEMISMATCH;
  wchar_t* end = nullptr;
  errno = 0;
  double d = std::wcstod(t.c_str(), &end);
  // wcstod stops at the first character it cannot use, so anything left over, as in "12x", makes
  // the text no number.
  if (end != t.c_str() + t.size()) return DISP_E_TYPEMISMATCH;
  // ERANGE may also report a result too small to represent; only an infinite one counts as
  // overflow.
  if (errno == ERANGE && std::isinf(d)) return DISP_E_OVERFLOW;
  // wcstod accepts words such as "inf" and "nan", which are refused here as text.
  if (std::isnan(d) || std::isinf(d)) return DISP_E_TYPEMISMATCH;
  out = d;
  return S_OK;
}

HRESULT ToReal(const Value& v, double& out) {
  switch (v.kind) {
    case Value::Empty: out = 0; return S_OK;
    case Value::Signed: out = double(v.s); return S_OK;
    case Value::Unsigned: out = double(v.u); return S_OK;
    case Value::Real: out = v.r; return S_OK;
    // True is -1, as in VARIANT_TRUE, so it also becomes -1 as a VT_I4.
    case Value::Bool: out = v.b ? -1.0 : 0.0; return S_OK;
    case Value::Text: return ParseNumber(v.text, out);
  }
  return DISP_E_TYPEMISMATCH;
}

// Reals round half to even, as automation rounds them to integers.
HRESULT ToLong(const Value& v, LONG& out) {
  // Integers are range-checked as integers and never pass through a double.
  if (v.kind == Value::Signed) {
    if (v.s < kLongMin || v.s > kLongMax) return DISP_E_OVERFLOW;
    out = LONG(v.s);
    return S_OK;
  }
  if (v.kind == Value::Unsigned) {
    if (v.u > ULONGLONG(kLongMax)) return DISP_E_OVERFLOW;
    out = LONG(v.u);
    return S_OK;
  }
  double d = 0;
  HRESULT hr = ToReal(v, d);
  if (FAILED(hr)) return hr;
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range is checked after rounding,
  // so 2147483647.4 fits while 2147483647.5 rounds up to 2147483648 and overflows.
  double r = std::nearbyint(d);
  if (r < double(kLongMin) || r > double(kLongMax)) return DISP_E_OVERFLOW;
  out = LONG(r);
  return S_OK;
}

HRESULT ToText(const Value& v, USHORT flags, std::wstring& out) {
  wchar_t buffer[64];
  switch (v.kind) {
    case Value::Empty: out.clear(); return S_OK;
    case Value::Signed: out = std::to_wstring(v.s); return S_OK;
    case Value::Unsigned: out = std::to_wstring(v.u); return S_OK;
    case Value::Real:
      // G drops trailing zeros and switches to an exponent for large values: 0.5 is written "0.5"
      // and, with 15 digits, 1e15 becomes "1E+15".
      std::swprintf(buffer, 64, L"%.*G", v.realDigits, v.r);
      out = buffer;
      return S_OK;
    case Value::Bool:
      if (flags & VARIANT_ALPHABOOL)
        out = v.b ? L"True" : L"False";
      else
        out = v.b ? L"-1" : L"0";
      return S_OK;
    case Value::Text: out = v.text; return S_OK;
  }
  return DISP_E_TYPEMISMATCH;
}

HRESULT ToBool(const Value& v, bool& out) {
  // The words are tried first, trimmed and in lower case. Other text falls through to the number
  // path, so "2" is true and "abc" is a type mismatch.
  if (v.kind == Value::Text) {
    std::wstring t = Trimmed(v.text);
    std::wstring lower;
    for (wchar_t c : t) lower += wchar_t(std::towlower(wint_t(c)));
    if (lower == L"true" || lower == L"#true#") return out = true, S_OK;
    if (lower == L"false" || lower == L"#false#") return out = false, S_OK;
  }
  double d = 0;
  HRESULT hr = ToReal(v, d);
  if (FAILED(hr)) return hr;
  out = d != 0;
  return S_OK;
}

}  // namespace

HRESULT VariantChangeTypeEx(VARIANT* dst, const VARIANT* src, LCID lcid, USHORT flags, VARTYPE vt) {
  if (!dst || !src) return E_INVALIDARG;
  if (!KnownLocale(lcid)) return E_INVALIDARG;
  Value value;
  if (!Read(*src, value)) return DISP_E_TYPEMISMATCH;

  VARIANT result;
  VariantInit(&result);
  switch (vt) {
    case VT_BSTR: {
      std::wstring text;
      HRESULT hr = ToText(value, flags, text);
      if (FAILED(hr)) return hr;
      result.vt = VT_BSTR;
      // Passing the size keeps embedded zeros, and empty text gives an allocated empty BSTR rather
      // than null.
      result.bstrVal = SysAllocStringLen(text.data(), UINT(text.size()));
      if (!result.bstrVal) return E_OUTOFMEMORY;
      break;
    }
    case VT_I4: {
      LONG l = 0;
      HRESULT hr = ToLong(value, l);
      if (FAILED(hr)) return hr;
      result.vt = VT_I4;
      result.lVal = l;
      break;
    }
    case VT_R8: {
      double d = 0;
      HRESULT hr = ToReal(value, d);
      if (FAILED(hr)) return hr;
      result.vt = VT_R8;
      result.dblVal = d;
      break;
    }
    case VT_BOOL: {
      bool b = false;
      HRESULT hr = ToBool(value, b);
      if (FAILED(hr)) return hr;
      result.vt = VT_BOOL;
      result.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
  // dst may be src: the source has been read completely by now.
  VariantClear(dst);
  *dst = result;
  return S_OK;
}

HRESULT VariantChangeType(VARIANT* dst, const VARIANT* src, USHORT flags, VARTYPE vt) {
  return VariantChangeTypeEx(dst, src, LOCALE_USER_DEFAULT, flags, vt);
}
