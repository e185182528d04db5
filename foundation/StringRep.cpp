/*
 * Implements the reference-counted text block behind IWYKString: header and characters share one
 * allocation, which starts with one reference and is freed when the count reaches zero. The stored
 * length and capacity include the terminator, so the values reported to callers are one less. The
 * free functions reach the header through fixed offsets rather than virtual calls, which lets them
 * work on blocks of the same layout from other modules. IsOwn then decides whether a block is
 * deleted here or through its own Destroy.
 */
#include "foundation/StringRep.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/xmsg.h"
#include "platform/win32/interlocked.h"

namespace WYKString {

static_assert(sizeof(void*) == 8, "the rep header is laid out for 64-bit pointers");
// FieldsOf and CharsOf cast with fixed offsets, so a change in field order or padding has to stop
// the build.
static_assert(sizeof(RepFields) == kRepHeaderBytes - kRepFieldsOffset);
static_assert(offsetof(RepFields, narrow) == 0 && offsetof(RepFields, narrowValid) == 8 &&
              offsetof(RepFields, refCount) == 12 && offsetof(RepFields, capacity) == 16 &&
              offsetof(RepFields, length) == 20);

namespace {
constexpr std::uint32_t kMinCapacity = 8;

// Reads the pointer at the start of the object, where its virtual table pointer lies.
const void* TableOf(const void* object) {
  const void* table;
  std::memcpy(&table, object, sizeof table);
  return table;
}
}  // namespace

// Takes 64 bits so that adding the terminator can't wrap before the check: CreateNew widens n
// first, and 0xFFFFFFFF + 1 is then rejected instead of becoming 0.
std::uint32_t CheckedCapacity(std::uint64_t n) {
  if (n > kMaxCapacity) throw xmsg("WYK::String size too big");
  return n < kMinCapacity ? kMinCapacity : std::uint32_t(n);
}

StringRepBase::StringRepBase(std::uint32_t capacity) : m_fields{nullptr, 0, 1, capacity, 1} {}

StringRepBase::~StringRepBase() {
  std::free(m_fields.narrow);
  m_fields.narrow = nullptr;
}

StringRep* StringRep::Create(std::uint32_t capacity) {
  // With 4-byte characters, capacity 9 takes 32 + 36 = 68 bytes.
  void* block = ::operator new(kRepHeaderBytes + sizeof(wchar_t) * std::size_t(capacity));
  auto* rep = new (block) StringRep(capacity);
  // The constructor sets length 1 but leaves the characters untouched, so the terminator must be
  // written before anyone reads the text.
  rep->Chars()[0] = 0;
  return rep;
}

// Passes no size on, because the block is larger than the class by its characters.
void StringRep::operator delete(void* block) { ::operator delete(block); }

bool StringRep::IsOwn(IWYKString* rep) {
  // Every StringRep shares one table; the shared empty rep is always at hand.
  static const void* const ownTable = TableOf(SharedEmptyRep());
  return rep && TableOf(rep) == ownTable;
}

HRESULT StringRep::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == uuidof<IUnknown>() || riid == uuidof<IAutoWYKString>() || riid == uuidof<IWYKString>()) {
    *ppv = static_cast<IWYKString*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG StringRep::AddRef() { return ULONG(InterlockedIncrement(&m_fields.refCount)); }

ULONG StringRep::Release() {
  // Kept in a local because no member may be read after the delete.
  LONG n = InterlockedDecrement(&m_fields.refCount);
  if (n == 0) delete this;
  return ULONG(n);
}

// Writes in place, so a block with a second holder is refused. The text must leave room for the
// terminator: capacity 8 takes at most 7 characters. Clearing narrowValid marks the cached narrow
// copy as stale without freeing it.
HRESULT StringRep::SetFromBSTR(BSTR text) {
  if (m_fields.refCount > 1) return E_FAIL;
  if (!text) {
    Chars()[0] = 0;
    m_fields.length = 1;
    m_fields.narrowValid = 0;
    return S_OK;
  }
  UINT n = SysStringLen(text);
  if (n >= m_fields.capacity) return E_FAIL;
  std::memcpy(Chars(), text, sizeof(wchar_t) * n);
  Chars()[n] = 0;
  m_fields.length = n + 1;
  m_fields.narrowValid = 0;
  return S_OK;
}

// Frees what *out already holds, so the caller must initialise it to null or to a BSTR it owns. An
// empty text comes back as null with S_OK.
HRESULT StringRep::GetBSTR(BSTR* out) {
  if (!out) return E_FAIL;
  SysFreeString(*out);
  *out = nullptr;
  if (m_fields.length < 2) return S_OK;
  *out = SysAllocStringLen(Chars(), m_fields.length - 1);
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT StringRep::IsEmpty(VARIANT_BOOL* out) {
  if (!out) return E_POINTER;
  *out = m_fields.length < 2 ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT StringRep::GetLength(int* out) {
  if (!out) return E_POINTER;
  *out = int(m_fields.length) - 1;
  return S_OK;
}

bool NativeTextsEqual(IWYKString* a, IWYKString* b) {
  const RepFields& fa = FieldsOf(a);
  const RepFields& fb = FieldsOf(b);
  const wchar_t* ca = CharsOf(a);
  const wchar_t* cb = CharsOf(b);
  // The character at length - 1 is always 0, so the scan stops inside both texts.
  for (std::uint32_t i = 0; i < fa.length && i < fb.length; ++i) {
    if (ca[i] != cb[i]) return false;
    // A zero inside the texts ends the comparison as equal, whatever follows it: "a\0b" matches
    // "a\0c".
    if (ca[i] == 0) return true;
  }
  return fa.length == fb.length;
}

HRESULT StringRep::IsEqual(IWYKString* other, VARIANT_BOOL* out) {
  if (!out || !other) return E_POINTER;
  if (other == this) {
    *out = VARIANT_TRUE;
    return S_OK;
  }
  // A block of the native layout is compared in place; any other implementation has to hand over a
  // BSTR copy, which is freed here.
  if (IsOwn(other) || other->GetTypeCode() == WYK_STRINGREP_NATIVE) {
    *out = NativeTextsEqual(this, other) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  BSTR theirs = nullptr;
  HRESULT hr = other->GetBSTR(&theirs);
  if (FAILED(hr)) {
    SysFreeString(theirs);
    return hr;
  }
  bool equal;
  std::uint32_t mine = m_fields.length - 1;
  if (mine == 0) {
    equal = theirs == nullptr;
  } else if (!theirs) {
    equal = false;
  } else {
    UINT n = SysStringLen(theirs);
    UINT common = mine < n ? mine : n;
    // Comparing only the common part keeps memcmp inside both buffers; the length test then tells
    // "abc" from "abcd".
    equal = std::memcmp(Chars(), theirs, sizeof(wchar_t) * common) == 0 && mine == n;
  }
  SysFreeString(theirs);
  *out = equal ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT StringRep::IsShared(VARIANT_BOOL* out) {
  if (!out) return E_POINTER;
  *out = m_fields.refCount > 1 ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

int StringRep::GetTypeCode() { return WYK_STRINGREP_NATIVE; }

// The size must cover the terminator too: a text of 3 characters at 4 bytes each needs 16 bytes.
HRESULT StringRep::CopyTo(int byteCount, void* destination) {
  std::size_t bytes = sizeof(wchar_t) * std::size_t(m_fields.length);
  if (byteCount < 0 || std::size_t(byteCount) < bytes) return E_FAIL;
  if (!destination) return E_POINTER;
  std::memcpy(destination, Chars(), bytes);
  return S_OK;
}

HRESULT StringRep::GetLengthAndCharSize(int* count, int* charSize) {
  if (!count || !charSize) return E_POINTER;
  *count = int(m_fields.length) - 1;
  *charSize = int(sizeof(wchar_t));
  return S_OK;
}

HRESULT StringRep::GetCapacity(int* out) {
  if (!out) return E_POINTER;
  *out = int(m_fields.capacity) - 1;
  return S_OK;
}

// The new block is empty; n only sets the room, at least 7 characters. No exception may cross the
// interface, so an oversized n and a failed allocation both become E_OUTOFMEMORY.
HRESULT StringRep::CreateNew(unsigned n, IWYKString** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  try {
    *out = Create(CheckedCapacity(std::uint64_t(n) + 1));
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

// Overwrites the variant without clearing it, so it must own nothing on entry.
HRESULT StringRep::GetVariant(VARIANT* out) {
  if (!out) return E_POINTER;
  out->vt = VT_BSTR;
  out->bstrVal = nullptr;
  if (m_fields.length < 2) return S_OK;
  out->bstrVal = SysAllocStringLen(Chars(), m_fields.length - 1);
  return out->bstrVal ? S_OK : E_OUTOFMEMORY;
}

int StringRep::Length() { return int(m_fields.length) - 1; }

// Deletes the block whatever its count, so the caller must hold the last claim to it.
HRESULT StringRep::Destroy() {
  delete this;
  return S_OK;
}

HRESULT StringRep::Spare() { return S_OK; }

wchar_t* StringRep::GetChars() { return Chars(); }

namespace {
// Holds the module's own reference to the shared empty rep until unload.
struct EmptyRepHolder {
  StringRep* rep;
  EmptyRepHolder() : rep(StringRep::Create(9)) {}
  ~EmptyRepHolder() { rep->Release(); }
};
}  // namespace

IWYKString* SharedEmptyRep() {
  static IWYKString* cached = nullptr;
  // The acquire load pairs with the release store below, so a thread that sees the pointer also
  // sees the finished block. Threads racing past it wait on the static holder, which is built
  // once, and store the same pointer.
  IWYKString* rep = __atomic_load_n(&cached, __ATOMIC_ACQUIRE);
  if (rep) return rep;
  static EmptyRepHolder holder;
  __atomic_store_n(&cached, holder.rep, __ATOMIC_RELEASE);
  return holder.rep;
}

// Changes the header's counter directly, so rep must be non-null and of the native layout.
void AddRefRep(IWYKString* rep) { InterlockedIncrement(&FieldsOf(rep).refCount); }

void DropRep(IWYKString* rep) {
  if (InterlockedDecrement(&FieldsOf(rep).refCount) != 0) return;
  if (StringRep::IsOwn(rep))
    delete static_cast<StringRep*>(rep);
  else
    rep->Destroy();
}

}  // namespace WYKString
