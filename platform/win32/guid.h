// GUIDs, interface ids and a compile-time form from the "{XXXXXXXX-XXXX-...}" text.
#pragma once

#include <cstring>
#include <type_traits>

#include "platform/win32/types.h"

// Holds 128-bit ids as plain values, with comparisons and a text parser that also run at compile
// time. OX_DECLARE_IID parses an interface's id text into InterfaceId, uuidof<T>() returns a
// reference to that value, and IID_PPV_ARGS pairs it with the caller's output pointer, so the id
// passed matches the pointer's type.
struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPGUID = GUID*;
using LPIID = IID*;
using LPCLSID = CLSID*;

inline constexpr bool IsEqualGUID(REFGUID a, REFGUID b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)
inline constexpr bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }
// The first differing field decides, which gives a strict order fit for keys of ordered
// containers.
inline constexpr bool operator<(REFGUID a, REFGUID b) {
  if (a.Data1 != b.Data1) return a.Data1 < b.Data1;
  if (a.Data2 != b.Data2) return a.Data2 < b.Data2;
  if (a.Data3 != b.Data3) return a.Data3 < b.Data3;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return a.Data4[i] < b.Data4[i];
  return false;
}

namespace win32 {
namespace detail {
// Reaching the throw in a constant expression stops the build, so a bad digit in OX_DECLARE_IID
// text is a compile error.
constexpr unsigned HexDigit(char c) {
  return (c >= '0' && c <= '9')   ? unsigned(c - '0')
         : (c >= 'a' && c <= 'f') ? unsigned(c - 'a' + 10)
         : (c >= 'A' && c <= 'F') ? unsigned(c - 'A' + 10)
                                  : throw "bad hex digit in GUID text";
}
// Most significant digit first: "C0" gives 12, then 12 * 16 + 0 = 192.
constexpr unsigned long long Hex(const char* s, int n) {
  unsigned long long v = 0;
  for (int i = 0; i < n; ++i) v = (v << 4) | HexDigit(s[i]);
  return v;
}
}  // namespace detail

// "{00000000-0000-0000-C000-000000000046}" or the same without braces.
constexpr GUID GuidFromString(const char* t) {
  const char* s = t[0] == '{' ? t + 1 : t;
  // Groups of 8, 4, 4 and 4 digits put the dashes at these offsets, counted after the optional
  // brace.
  if (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') throw "bad GUID text";
  GUID g{};
  g.Data1 = DWORD(detail::Hex(s, 8));
  g.Data2 = WORD(detail::Hex(s + 9, 4));
  g.Data3 = WORD(detail::Hex(s + 14, 4));
  g.Data4[0] = BYTE(detail::Hex(s + 19, 2));
  g.Data4[1] = BYTE(detail::Hex(s + 21, 2));
  // The last group starts at offset 24 with two digits per byte, so i = 5 reads offsets 34 and 35.
  for (int i = 0; i < 6; ++i) g.Data4[2 + i] = BYTE(detail::Hex(s + 24 + 2 * i, 2));
  return g;
}

// Interface id of an interface type; specialised by OX_DECLARE_IID.
template <class T>
struct InterfaceId;
}  // namespace win32

// Binds an interface type to its IID so that uuidof<T>() and IID_PPV_ARGS work.
#define OX_DECLARE_IID(Itf, text)                                   \
  template <>                                                       \
  struct win32::InterfaceId<Itf> {                                  \
    static constexpr GUID value = ::win32::GuidFromString(text);   \
  }

template <class T>
constexpr const GUID& uuidof() {
  return win32::InterfaceId<std::remove_cv_t<T>>::value;
}
// For a pp of type T**, **(pp) is a T&, and T remains once the reference is stripped. decltype
// does not evaluate it, so *pp may be null.
#define IID_PPV_ARGS(pp) uuidof<std::remove_pointer_t<std::remove_reference_t<decltype(**(pp))>>>(), reinterpret_cast<void**>(pp)

#define GUID_NULL (GUID{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}})
#define IID_NULL GUID_NULL
#define CLSID_NULL GUID_NULL
