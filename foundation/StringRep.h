// The rep block of the shared string: a 32-byte header (the IWYKString table, the
// cached narrow copy, the narrow-valid flag, the reference count, the capacity and
// the length) followed in the same allocation by `capacity` wide characters.
// The layout is shared with the other modules of the host family.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/host/IWYKString.h"

namespace WYKString {

// Header fields after the table pointer. Capacity and length count characters,
// the terminator included; the empty text has length 1.
struct RepFields {
  char* narrow;               // copy in the thread's ANSI code page, malloc'd, or null
  std::int32_t narrowValid;   // 1 while `narrow` matches the text
  LONG refCount;              // interlocked only
  std::uint32_t capacity;
  std::uint32_t length;
};

inline constexpr std::size_t kRepHeaderBytes = 32;
inline constexpr std::size_t kRepFieldsOffset = 8;

// Largest capacity a rep may have: lengths cross the interface as int, and the
// block size 32 + sizeof(wchar_t) x capacity must stay representable.
inline constexpr std::uint64_t kMaxCapacity = 0x7FFFFFFFu / sizeof(wchar_t);

// The one place where a requested capacity becomes a real one: max(n, 8), checked
// against kMaxCapacity. Throws xmsg "WYK::String size too big" when it can't be.
std::uint32_t CheckedCapacity(std::uint64_t n);

// Views of any native-layout rep (own or made by another module with type code 9),
// given its interface pointer or its first character.
inline RepFields& FieldsOf(IWYKString* rep) {
  return *reinterpret_cast<RepFields*>(reinterpret_cast<char*>(rep) + kRepFieldsOffset);
}
inline wchar_t* CharsOf(IWYKString* rep) {
  return reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(rep) + kRepHeaderBytes);
}
inline IWYKString* RepOfChars(wchar_t* chars) {
  return reinterpret_cast<IWYKString*>(reinterpret_cast<char*>(chars) - kRepHeaderBytes);
}

class StringRepBase : public IWYKString {
 public:
  ~StringRepBase() override;

  RepFields& Fields() { return m_fields; }
  wchar_t* Chars() { return CharsOf(this); }

 protected:
  StringRepBase(std::uint32_t capacity);

  RepFields m_fields;
};

class StringRep final : public StringRepBase {
 public:
  // A new private rep with count 1, length 1 and an empty text. `capacity` has
  // already passed CheckedCapacity. Allocation failure throws std::bad_alloc.
  static StringRep* Create(std::uint32_t capacity);

  // True when `rep` was made by this module (its table is ours).
  static bool IsOwn(IWYKString* rep);

  // Frees the whole block (header and characters).
  static void operator delete(void* block);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE SetFromBSTR(BSTR text) override;
  HRESULT STDMETHODCALLTYPE GetBSTR(BSTR* out) override;
  HRESULT STDMETHODCALLTYPE IsEmpty(VARIANT_BOOL* out) override;
  HRESULT STDMETHODCALLTYPE GetLength(int* out) override;
  HRESULT STDMETHODCALLTYPE IsEqual(IWYKString* other, VARIANT_BOOL* out) override;
  HRESULT STDMETHODCALLTYPE IsShared(VARIANT_BOOL* out) override;
  int STDMETHODCALLTYPE GetTypeCode() override;
  HRESULT STDMETHODCALLTYPE CopyTo(int byteCount, void* destination) override;
  HRESULT STDMETHODCALLTYPE GetLengthAndCharSize(int* count, int* charSize) override;
  HRESULT STDMETHODCALLTYPE GetCapacity(int* out) override;
  HRESULT STDMETHODCALLTYPE CreateNew(unsigned n, IWYKString** out) override;
  HRESULT STDMETHODCALLTYPE GetVariant(VARIANT* out) override;
  int STDMETHODCALLTYPE Length() override;
  HRESULT STDMETHODCALLTYPE Destroy() override;
  HRESULT STDMETHODCALLTYPE Spare() override;
  wchar_t* STDMETHODCALLTYPE GetChars() override;

 private:
  using StringRepBase::StringRepBase;
  static void* operator new(std::size_t, void* block) { return block; }
};

// Compares the texts of two native-layout reps up to their first terminator.
bool NativeTextsEqual(IWYKString* a, IWYKString* b);

// The module's shared empty rep (capacity 9, length 1). Borrowed: the caller adds
// the reference it keeps.
IWYKString* SharedEmptyRep();

// Adds one reference to / drops one reference from a native-layout rep. When the
// count reaches zero an own rep is deleted, any other through its Destroy.
void AddRefRep(IWYKString* rep);
void DropRep(IWYKString* rep);

}  // namespace WYKString
