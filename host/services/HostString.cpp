/*
 * Implements a counted string whose characters sit in the same memory block as its header, so the
 * capacity is fixed at creation. Both length_ and capacity_ include the terminating null, and the
 * methods that report them subtract one. Text can be replaced only while a single reference is
 * held. The free functions at the end read any IWYKString through its interface, whatever its
 * character size, and give back a std::wstring.
 */
#include "host/services/HostString.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/interlocked.h"

namespace host {

// GetChars finds the text right behind the header, so a change of the header's size would move the
// characters.
static_assert(sizeof(HostStringRep) == 32, "the shared rep header is 32 bytes");

namespace {
constexpr unsigned kMinCapacity = 8;
}

// Capacity counts characters, terminator included: with a 4-byte wchar_t, a capacity of 8 adds 32
// bytes to the 32 of the header.
void* HostStringRep::operator new(std::size_t size, unsigned capacity) {
  return ::operator new(size + std::size_t(capacity) * sizeof(wchar_t));
}
// This form matches the placement new and runs only if the constructor throws; "delete this" uses
// the one below.
void HostStringRep::operator delete(void* p, unsigned) { ::operator delete(p); }
void HostStringRep::operator delete(void* p) { ::operator delete(p); }

HostStringRep::HostStringRep(unsigned capacity) : capacity_(capacity) { GetChars()[0] = 0; }

// Since free releases it, narrow_ must be null or come from malloc.
HostStringRep::~HostStringRep() { std::free(narrow_); }

HostStringRep* HostStringRep::Create(std::wstring_view text, unsigned capacity) {
  const unsigned needed = unsigned(text.size()) + 1;
  // For "abc" needed is 4, so the minimum raises the capacity to 8 while length_ becomes 4.
  capacity = std::max({capacity, needed, kMinCapacity});
  auto* rep = new (capacity) HostStringRep(capacity);
  std::copy(text.begin(), text.end(), rep->GetChars());
  rep->GetChars()[text.size()] = 0;
  rep->length_ = needed;
  return rep;
}

HRESULT HostStringRep::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<IAutoWYKString>()) ||
      IsEqualIID(riid, uuidof<IWYKString>())) {
    *ppv = static_cast<IWYKString*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG HostStringRep::AddRef() { return ULONG(InterlockedIncrement(&refs_)); }

ULONG HostStringRep::Release() {
  const LONG n = InterlockedDecrement(&refs_);
  if (n == 0) delete this;
  return ULONG(n);
}

HRESULT HostStringRep::SetFromBSTR(BSTR text) {
  // Other holders would see their text change, so a shared string refuses.
  if (refs_ > 1) return E_FAIL;
  if (!text) {
    GetChars()[0] = 0;
    length_ = 1;
    narrowValid_ = 0;
    return S_OK;
  }
  const UINT n = SysStringLen(text);
  // The block can't grow: a capacity of 8 takes at most 7 characters and the terminator.
  if (n >= capacity_) return E_FAIL;
  std::memcpy(GetChars(), text, n * sizeof(wchar_t));
  GetChars()[n] = 0;
  length_ = n + 1;
  narrowValid_ = 0;
  return S_OK;
}

HRESULT HostStringRep::GetBSTR(BSTR* out) {
  if (!out) return E_FAIL;
  // The slot must hold null or a valid BSTR on entry, because its old content is freed. An empty
  // string is answered as null.
  SysFreeString(*out);
  *out = nullptr;
  if (length_ > 1) *out = SysAllocStringLen(GetChars(), length_ - 1);
  return S_OK;
}

HRESULT HostStringRep::IsEmpty(VARIANT_BOOL* out) {
  if (!out) return E_POINTER;
  *out = length_ < 2 ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT HostStringRep::GetLength(int* out) {
  if (!out) return E_POINTER;
  *out = int(length_) - 1;
  return S_OK;
}

HRESULT HostStringRep::IsEqual(IWYKString* other, VARIANT_BOOL* out) {
  if (!out) return E_POINTER;
  *out = VARIANT_FALSE;
  if (other == static_cast<IWYKString*>(this)) {
    *out = VARIANT_TRUE;
    return S_OK;
  }
  if (!other) {
    *out = length_ < 2 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  // Both texts can be read in place here, so they are compared up to the first null character
  // without a BSTR copy.
  if (other->GetTypeCode() == WYK_STRINGREP_NATIVE) {
    *out = std::wcscmp(GetChars(), other->GetChars()) == 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  // Must start as null, since GetBSTR may free what it finds in the slot.
  BSTR b = nullptr;
  other->GetBSTR(&b);
  const UINT mine = length_ - 1;
  // Empty matches only a null BSTR, the form in which GetBSTR above hands out an empty string.
  if (mine == 0) {
    *out = b == nullptr ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (b) {
    const UINT theirs = SysStringLen(b);
    // Equal beginnings aren't enough: "ab" and "abc" agree over 2 characters, and the length test
    // then tells them apart.
    const UINT n = std::min(mine, theirs);
    const bool same = std::equal(GetChars(), GetChars() + n, b);
    *out = same && mine == theirs ? VARIANT_TRUE : VARIANT_FALSE;
  }
  SysFreeString(b);
  return S_OK;
}

HRESULT HostStringRep::IsShared(VARIANT_BOOL* out) {
  if (!out) return E_POINTER;
  *out = refs_ > 1 ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

int HostStringRep::GetTypeCode() { return WYK_STRINGREP_NATIVE; }

// The terminator is copied too, so 3 characters of 4 bytes need a buffer of 16.
HRESULT HostStringRep::CopyTo(int byteCount, void* destination) {
  const std::size_t bytes = std::size_t(length_) * sizeof(wchar_t);
  if (!destination || byteCount < 0 || std::size_t(byteCount) < bytes) return E_FAIL;
  std::memcpy(destination, GetChars(), bytes);
  return S_OK;
}

HRESULT HostStringRep::GetLengthAndCharSize(int* count, int* charSize) {
  if (!count || !charSize) return E_POINTER;
  *count = int(length_) - 1;
  *charSize = int(sizeof(wchar_t));
  return S_OK;
}

HRESULT HostStringRep::GetCapacity(int* out) {
  if (!out) return E_POINTER;
  *out = int(capacity_) - 1;
  return S_OK;
}

// Room for n characters plus the terminator; a small n still gets the minimum, so GetCapacity then
// answers 7.
HRESULT HostStringRep::CreateNew(unsigned n, IWYKString** out) {
  if (!out) return E_POINTER;
  *out = Create(std::wstring_view(), n + 1);
  return S_OK;
}

HRESULT HostStringRep::GetVariant(VARIANT* out) {
  if (!out) return E_POINTER;
  // Unlike GetBSTR, this overwrites the old content without freeing it; the new BSTR belongs to
  // the caller.
  out->vt = VT_BSTR;
  out->bstrVal = length_ > 1 ? SysAllocStringLen(GetChars(), length_ - 1) : nullptr;
  return S_OK;
}

int HostStringRep::Length() { return int(length_) - 1; }

// Deletes whatever the count is, so no reference may be used afterwards.
HRESULT HostStringRep::Destroy() {
  delete this;
  return S_OK;
}

HRESULT HostStringRep::Spare() { return 0; }

wchar_t* HostStringRep::GetChars() {
  return reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(this) + sizeof(HostStringRep));
}

IWYKString* NewHostString(std::wstring_view text) { return HostStringRep::Create(text); }

// Goes by the reported count, so null characters inside the text are kept. Null, empty and failing
// strings all give an empty result.
std::wstring CountedStringText(IWYKString* text) {
  if (!text) return std::wstring();
  int count = 0, size = 0;
  if (FAILED(text->GetLengthAndCharSize(&count, &size)) || count <= 0) return std::wstring();
  // The extra character is for the terminator, without which CopyTo would refuse the buffer.
  std::vector<BYTE> bytes((std::size_t(count) + 1) * std::size_t(size > 0 ? size : 1));
  if (FAILED(text->CopyTo(int(bytes.size()), bytes.data()))) return std::wstring();
  std::wstring out;
  if (size == int(sizeof(wchar_t))) {
    out.assign(reinterpret_cast<const wchar_t*>(bytes.data()), std::size_t(count));
  } else if (size == 2) {
    // Reached only where wchar_t isn't 2 bytes wide; each unit is widened by itself.
    for (int i = 0; i < count; ++i) {
      UINT16 u;
      std::memcpy(&u, bytes.data() + 2 * i, 2);
      out.push_back(wchar_t(u));
    }
  } else {
    // The first call only asks for the length. The count leaves out the terminator, so none ends
    // up in the result, and a failed conversion gives an empty string.
    const int n = MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<LPCSTR>(bytes.data()), count, nullptr, 0);
    out.resize(std::size_t(std::max(n, 0)));
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<LPCSTR>(bytes.data()), count, out.data(), n);
  }
  return out;
}

std::wstring StringText(IWYKString* text) {
  std::wstring out = CountedStringText(text);
  // Cuts at the first null character; when there is none, find gives npos and the whole text
  // stays.
  return out.substr(0, out.find(L'\0'));
}

}  // namespace host
