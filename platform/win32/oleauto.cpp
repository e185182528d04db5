/*
 * Builds BSTRs as malloc blocks with a length prefix and manages what a VARIANT owns. The
 * allocating functions end in AllocBytes, while SysFreeString steps back from the characters to
 * the start of the block, so both sides must agree on kPrefix. VariantClear and VariantCopy share
 * one ownership rule: a BSTR or interface pointer held by value is owned, a VT_BYREF value is not.
 */
#include "platform/win32/oleauto.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>

namespace {

// Layout: [uint32 byte length][characters][0]. The BSTR points at the characters.
constexpr size_t kPrefix = sizeof(std::uint32_t);

BSTR AllocBytes(const void* src, size_t byteCount) {
  // Room for the length prefix, the bytes and one terminating wide character.
  if (byteCount > std::numeric_limits<std::uint32_t>::max() - kPrefix - sizeof(OLECHAR)) return nullptr;
  // Keep the characters aligned for wchar_t; the prefix sits just before them.
  size_t total = kPrefix + byteCount + sizeof(OLECHAR);
  auto* block = static_cast<unsigned char*>(std::malloc(total));
  if (!block) return nullptr;
  std::uint32_t len = std::uint32_t(byteCount);
  std::memcpy(block, &len, kPrefix);
  // A null source gives zeroed characters for the caller to fill in.
  if (src)
    std::memcpy(block + kPrefix, src, byteCount);
  else
    std::memset(block + kPrefix, 0, byteCount);
  std::memset(block + kPrefix + byteCount, 0, sizeof(OLECHAR));
  return reinterpret_cast<BSTR>(block + kPrefix);
}

unsigned char* BlockOf(BSTR b) { return reinterpret_cast<unsigned char*>(b) - kPrefix; }

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return SysAllocStringLen(text, UINT(std::wcslen(text)));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT count) {
  // Checked before multiplying, so the byte count plus overhead still fits the 32-bit prefix.
  if (count > (std::numeric_limits<std::uint32_t>::max() - 8) / sizeof(OLECHAR)) return nullptr;
  return AllocBytes(text, size_t(count) * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(LPCSTR bytes, UINT byteCount) { return AllocBytes(bytes, byteCount); }

INT SysReAllocString(BSTR* bstr, const OLECHAR* text) {
  if (!bstr) return FALSE;
  // Allocated before the old string is freed: text may point into *bstr, and a failure leaves
  // *bstr intact.
  BSTR fresh = SysAllocString(text);
  // Null text is no failure here; *bstr simply becomes null.
  if (text && !fresh) return FALSE;
  SysFreeString(*bstr);
  *bstr = fresh;
  return TRUE;
}

INT SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT count) {
  if (!bstr) return FALSE;
  BSTR fresh = SysAllocStringLen(text, count);
  if (!fresh) return FALSE;
  SysFreeString(*bstr);
  *bstr = fresh;
  return TRUE;
}

UINT SysStringByteLen(BSTR bstr) {
  if (!bstr) return 0;
  std::uint32_t len;
  std::memcpy(&len, BlockOf(bstr), kPrefix);
  return len;
}

UINT SysStringLen(BSTR bstr) { return SysStringByteLen(bstr) / sizeof(OLECHAR); }

void SysFreeString(BSTR bstr) {
  if (bstr) std::free(BlockOf(bstr));
}

void VariantInit(VARIANT* v) {
  if (!v) return;
  std::memset(v, 0, sizeof *v);
  v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  if (!(v->vt & VT_BYREF)) {
    switch (v->vt & VT_TYPEMASK) {
      case VT_BSTR:
        SysFreeString(v->bstrVal);
        break;
      case VT_UNKNOWN:
      case VT_DISPATCH:
        if (v->punkVal) v->punkVal->Release();
        break;
      default:
        break;
    }
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* dst, const VARIANT* src) {
  if (!dst || !src) return E_INVALIDARG;
  if (dst == src) return S_OK;
  VARIANT copy = *src;
  if (!(src->vt & VT_BYREF)) {
    switch (src->vt & VT_TYPEMASK) {
      case VT_BSTR:
        if (src->bstrVal) {
          // Copied by byte length, so embedded zeros survive.
          copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(src->bstrVal), SysStringByteLen(src->bstrVal));
          if (!copy.bstrVal) return E_OUTOFMEMORY;
        }
        break;
      case VT_UNKNOWN:
      case VT_DISPATCH:
        if (src->punkVal) src->punkVal->AddRef();
        break;
      default:
        break;
    }
  }
  // Cleared only after the copy succeeded, so E_OUTOFMEMORY leaves dst unchanged. AddRef has also
  // come before this Release, which matters when both variants hold the same object.
  VariantClear(dst);
  *dst = copy;
  return S_OK;
}
