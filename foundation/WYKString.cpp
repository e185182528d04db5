/*
 * Implements a reference-counted wide string whose object holds just a pointer to the characters
 * of a shared block. Copies share that block, and the length and capacity stored with it both
 * count the terminator. Most changes build a new block in a temporary and swap it in, so the
 * temporary's destructor drops the old one and an exception on the way leaves the string as it
 * was. Edits in place go through MakeUnique first, then make room, then write, and any pointer or
 * field reference taken earlier may be stale by then.
 */
#include "foundation/WYKString.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <memory>
#include <new>

#include "platform/win32/codepage.h"

namespace WYK {

using WYKString::CharsOf;
using WYKString::CheckedCapacity;
using WYKString::DropRep;
using WYKString::kMaxCapacity;
using WYKString::RepOfChars;
using WYKString::SharedEmptyRep;
using WYKString::StringRep;

namespace {
// Byte copies, so that every read and write of the characters is checked by the
// sanitizer build.
void CopyChars(wchar_t* to, const wchar_t* from, std::size_t n) { std::memcpy(to, from, n * sizeof(wchar_t)); }
void MoveChars(wchar_t* to, const wchar_t* from, std::size_t n) { std::memmove(to, from, n * sizeof(wchar_t)); }

// Characters before the first 0, looking at no more than `max`.
std::size_t BoundedLength(const wchar_t* text, std::size_t max) {
  std::size_t n = 0;
  while (n < max && text[n]) ++n;
  return n;
}
}  // namespace

String String::NewRep(std::uint32_t capacity) { return String(Adopt{}, StringRep::Create(capacity)); }

String::String() : m_chars(CharsOf(SharedEmptyRep())) { WYKString::AddRefRep(SharedEmptyRep()); }

// Delegating to the default constructor makes the object complete at once: if making the block
// throws, the destructor still runs and drops the empty rep.
String::String(const wchar_t* text) : String() {
  if (!text || !*text) return;
  std::size_t n = std::wcslen(text);
  String r = NewRep(CheckedCapacity(std::uint64_t(n) + 1));
  CopyChars(r.m_chars, text, n + 1);
  r.Fields().length = std::uint32_t(n + 1);
  Swap(r);
}

// The count is an upper limit and the text needs no terminator within it. L"abc" with 2 gives "ab"
// and a length of 3. A negative count throws even for a null text.
String::String(const wchar_t* text, int count) : String() {
  if (count < 0) throw xmsg("WYK::String size too big");
  if (!text) return;
  std::size_t n = BoundedLength(text, std::size_t(count));
  if (n == 0) return;
  String r = NewRep(CheckedCapacity(std::uint64_t(n) + 1));
  CopyChars(r.m_chars, text, n);
  r.m_chars[n] = 0;
  r.Fields().length = std::uint32_t(n + 1);
  Swap(r);
}

String::String(const char* text, int ansi) : String() {
  if (!text) return;
  // Only the value 1 selects the ANSI code page; every other value means UTF-8.
  UINT codePage = ansi == 1 ? CP_ACP : CP_UTF8;
  int n = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
  // The count includes the terminator, so 0 is a failed conversion and 1 an empty text; both leave
  // the string empty.
  if (n < 2) return;
  String r = NewRep(CheckedCapacity(std::uint64_t(n)));
  int written = MultiByteToWideChar(codePage, 0, text, -1, r.m_chars, n);
  if (written < 2) return;
  r.m_chars[written - 1] = 0;
  r.Fields().length = std::uint32_t(written);
  Swap(r);
}

String::String(const std::wstring& text) : String() {
  std::size_t n = text.size();
  String r = NewRep(CheckedCapacity(std::uint64_t(n) + 1));
  // Characters up to the first 0; the rest of the length reads as 0.
  std::size_t used = BoundedLength(text.data(), n);
  CopyChars(r.m_chars, text.data(), used);
  // A wstring of 3 characters holding "a", 0, "b" keeps its length of 4 with the terminator, but
  // everything after the "a" becomes 0.
  std::wmemset(r.m_chars + used, 0, n + 1 - used);
  r.Fields().length = std::uint32_t(n + 1);
  Swap(r);
}

String::String(unsigned count, wchar_t c) : String() {
  String r = NewRep(CheckedCapacity(std::uint64_t(count) + 1));
  std::wmemset(r.m_chars, c, count);
  r.m_chars[count] = 0;
  // Filling with 0 gives an empty text, so the length is 1 although the block has room for all the
  // characters.
  r.Fields().length = c ? count + 1 : 1;
  Swap(r);
}

String::String(const String& other) : m_chars(other.m_chars) { WYKString::AddRefRep(Rep()); }

String::~String() {
  // The pointer is null between BstrSlot and BstrToWykString if the slot was not filled.
  if (m_chars) DropRep(Rep());
}

String& String::operator=(const String& other) {
  // The new reference is taken before the old one is dropped; on self-assignment the block could
  // otherwise be freed while still needed.
  WYKString::AddRefRep(other.Rep());
  wchar_t* old = m_chars;
  m_chars = other.m_chars;
  if (old) DropRep(RepOfChars(old));
  return *this;
}

String& String::operator=(const wchar_t* text) {
  // The copy is made first, so the text may point into this string's own buffer.
  String tmp(text);
  return *this = tmp;
}

void String::Release() { *this = String(); }

String* String::ReleaseInPlace() {
  Release();
  return this;
}

// Takes over the caller's reference. A rep that can be read in place is adopted as it is; another
// kind is copied and its reference given back. A null leaves the string empty.
void String::Attach(IWYKString* rep) {
  if (!rep) {
    Release();
    return;
  }
  if (StringRep::IsOwn(rep) || rep->GetTypeCode() == WYK_STRINGREP_NATIVE) {
    String adopted(Adopt{}, rep);
    Swap(adopted);
    return;
  }
  CopyFrom(rep);
  rep->Release();
}

// The text of a rep that is not read in place, copied through its interface. Any
// failure, or a count that no rep could hold, gives the empty string.
String String::CopyText(IWYKString* rep) {
  int count = 0;
  int charSize = 0;
  if (FAILED(rep->GetLengthAndCharSize(&count, &charSize)) || count < 0) return String();
  std::uint64_t withTerminator = std::uint64_t(count) + 1;
  if (withTerminator > kMaxCapacity) return String();
  if (charSize == int(sizeof(wchar_t))) {
    String s = NewRep(CheckedCapacity(withTerminator));
    // Cleared beforehand so that a copy shorter than announced still ends in zeros. A count of 5
    // makes 6 characters, and CopyTo is told the size in bytes.
    std::wmemset(s.m_chars, 0, withTerminator);
    if (FAILED(rep->CopyTo(int(withTerminator * sizeof(wchar_t)), s.m_chars))) return String();
    s.m_chars[count] = 0;
    s.Fields().length = std::uint32_t(withTerminator);
    return s;
  }
  if (charSize == 1) {
    std::unique_ptr<char[]> bytes(new char[withTerminator]());
    if (FAILED(rep->CopyTo(int(withTerminator), bytes.get()))) return String();
    bytes[count] = 0;
    // Single-byte text is taken as ANSI and ends at its first 0, whatever count the rep reported.
    return String(bytes.get(), 1);
  }
  return String();
}

// The rep's reference stays with the caller, unlike in Attach.
void String::CopyFrom(IWYKString* rep) {
  String fresh = rep ? CopyText(rep) : String();
  Swap(fresh);
}

// The returned text belongs to the rep and must not be freed by the caller. It is reused until a
// change clears narrowValid; the next call then frees it and converts again.
const char* String::ToNarrow() {
  // A shared rep is copied first, so that the cached copy belongs to one string.
  if (Fields().refCount > 1) MakeUnique();
  WYKString::RepFields& f = Fields();
  if (f.narrowValid == 1 && f.narrow) return f.narrow;
  std::free(f.narrow);
  // Cleared before the allocation below, so that a throw leaves no pointer to freed memory.
  f.narrow = nullptr;
  f.narrowValid = 0;
  int n = WideCharToMultiByte(CP_THREAD_ACP, 0, m_chars, -1, nullptr, 0, nullptr, nullptr);
  // A failed conversion yields an empty narrow text instead of an error.
  if (n < 1) n = 1;
  char* narrow = static_cast<char*>(std::malloc(std::size_t(n)));
  if (!narrow) throw std::bad_alloc();
  narrow[0] = 0;
  WideCharToMultiByte(CP_THREAD_ACP, 0, m_chars, -1, narrow, n, nullptr, nullptr);
  narrow[n - 1] = 0;
  f.narrow = narrow;
  f.narrowValid = 1;
  return narrow;
}

bool String::IsEqual(const String& other) const { return WYKString::NativeTextsEqual(Rep(), other.Rep()); }

void String::MakeUnique() {
  WYKString::RepFields& f = Fields();
  if (f.refCount == 1) {
    // The caller is about to write to the characters, so the cached narrow text no longer counts,
    // even though the block stays.
    f.narrowValid = 0;
    return;
  }
  String r = NewRep(CheckedCapacity(f.capacity));
  CopyChars(r.m_chars, m_chars, f.length);
  r.Fields().length = f.length;
  Swap(r);
}

// Sets the capacity exactly and can also shrink it. With length 5, asking for 10 gives 10 and
// asking for 3 gives 5. A shared string always gets a new block here, even at the same capacity;
// StringStreamBuf relies on that.
void String::Reserve(unsigned n) {
  WYKString::RepFields& f = Fields();
  if (f.refCount == 1) {
    f.narrowValid = 0;
    if (f.capacity == n) return;
  }
  // Never below the current length: the text is kept.
  String r = NewRep(CheckedCapacity(n > f.length ? n : f.length));
  CopyChars(r.m_chars, m_chars, f.length);
  r.Fields().length = f.length;
  Swap(r);
}

// The old text is dropped, not carried over.
wchar_t* String::Allocate(unsigned n) {
  String r = NewRep(CheckedCapacity(n));
  Swap(r);
  return m_chars;
}

// Room for n characters and a terminator; the old text is lost in both branches. A private block
// that is large enough is reused, and only then must its cached narrow text be freed by hand.
StringBufferHandle String::PrepareBuffer(unsigned n) {
  std::uint64_t needed = std::uint64_t(n) + 1;
  WYKString::RepFields& f = Fields();
  if (f.refCount == 1 && f.capacity >= needed) {
    std::free(f.narrow);
    f.narrow = nullptr;
    f.narrowValid = 0;
    f.length = 1;
    m_chars[0] = 0;
  } else {
    String r = NewRep(CheckedCapacity(needed));
    Swap(r);
  }
  m_chars[n] = 0;
  return StringBufferHandle(*this);
}

// Finds the length again after someone wrote directly into the buffer, so it has to run before the
// string is used by its length.
void String::ReleaseBuffer() {
  WYKString::RepFields& f = Fields();
  f.narrowValid = 0;
  // The writer may have filled the whole buffer: never scan past it.
  std::size_t used = BoundedLength(m_chars, f.capacity);
  // No 0 within the capacity means the last character gives way to the terminator: "abcd" in a
  // block of 4 becomes "abc" with length 4.
  if (used + 1 > f.capacity) {
    f.length = f.capacity;
    m_chars[f.capacity - 1] = 0;
  } else {
    f.length = std::uint32_t(used + 1);
  }
}

void String::Grow(std::uint64_t needed) {
  if (Fields().capacity >= needed) return;
  if (needed > kMaxCapacity) throw xmsg("WYK::String size too big");
  // Half as much again is reserved, so repeated appends do not copy the text each time. A need of
  // 10 gives 15, and the cap applies to the extra room.
  std::uint64_t target = needed * 3 / 2;
  Reserve(unsigned(target > kMaxCapacity ? kMaxCapacity : target));
}

String& String::Append(const String& other) {
  // Hold the source: growing this string may free the rep `other` shares with it.
  String source(other);
  std::uint32_t added = source.Fields().length - 1;
  // When both strings are the same, source still holds the old block, so this one moves to a copy
  // and the two no longer overlap.
  MakeUnique();
  std::uint64_t needed = std::uint64_t(Fields().length) + added;
  Grow(needed);
  // The new text starts on the old terminator. For "ab" and "cd" the length is 3, 2 are added, the
  // copy goes to index 2 and the length becomes 5.
  std::uint32_t at = Fields().length - 1;
  CopyChars(m_chars + at, source.m_chars, added);
  m_chars[at + added] = 0;
  Fields().length = std::uint32_t(needed);
  return *this;
}

String& String::Append(wchar_t c) {
  MakeUnique();
  std::uint64_t needed = std::uint64_t(Fields().length) + 1;
  Grow(needed);
  std::uint32_t at = Fields().length - 1;
  m_chars[at] = c;
  m_chars[at + 1] = 0;
  Fields().length = std::uint32_t(needed);
  return *this;
}

String& String::Append(const wchar_t* text) {
  if (!text) return *this;
  // A text inside this string's own buffer is copied before the buffer can move.
  std::less<const wchar_t*> before;
  const wchar_t* end = m_chars + Fields().capacity;
  if (!before(text, m_chars) && before(text, end)) return Append(String(text));
  std::size_t added = std::wcslen(text);
  MakeUnique();
  std::uint64_t needed = std::uint64_t(Fields().length) + added;
  Grow(needed);
  std::uint32_t at = Fields().length - 1;
  CopyChars(m_chars + at, text, added);
  m_chars[at + added] = 0;
  Fields().length = std::uint32_t(needed);
  return *this;
}

// Erases first, then opens a gap and fills it. In "abcdef", replacing 2 characters at 1 with "XYZ"
// first gives "adef", then moves "def" and its terminator from 1 to 4 and ends as "aXYZdef".
String& String::Replace(unsigned pos, unsigned count, const String& other) {
  String source(other);  // `other` may be this string
  std::uint32_t chars = Fields().length - 1;
  if (pos > chars) throw xmsg("WYK::String position out of range");
  if (pos == chars) return Append(source);

  // Comparing with what is left, instead of adding pos and count, cannot overflow for a very large
  // count.
  std::uint32_t erase = chars - pos < count ? chars - pos : count;
  if (erase > 0) {
    MakeUnique();
    WYKString::RepFields& f = Fields();
    if (pos + erase < chars) {
      MoveChars(m_chars + pos, m_chars + pos + erase, f.length - pos - erase);
      f.length -= erase;
    } else {
      m_chars[pos] = 0;
      // Erasing through to the end needs no move, only a new terminator at pos.
      f.length = pos + 1;
    }
  }
  std::uint32_t inserted = source.Fields().length - 1;
  if (inserted > 0) {
    std::uint64_t newLength = std::uint64_t(Fields().length) + inserted;
    if (newLength > kMaxCapacity) throw xmsg("WYK::String size too big");
    if (Fields().capacity < newLength) Reserve(unsigned(newLength));
    // Still needed when nothing was erased and the capacity was enough, because the block may then
    // be shared.
    MakeUnique();
    WYKString::RepFields& f = Fields();
    MoveChars(m_chars + pos + inserted, m_chars + pos, f.length - pos);
    CopyChars(m_chars + pos, source.m_chars, inserted);
    f.length += inserted;
  }
  return *this;
}

// Gives out the string's own pointer for a call that returns a BSTR. Until BstrToWykString has
// run, the pointer has no rep behind it, so no other method that reads the rep may be called.
BSTR* String::BstrSlot() {
  if (m_chars) DropRep(Rep());
  m_chars = nullptr;
  return &m_chars;
}

void BstrToWykString(String& s) {
  BSTR b = s.m_chars;
  // The string gets a valid empty rep before anything can throw; otherwise its destructor would
  // treat the BSTR as a rep.
  s.m_chars = CharsOf(SharedEmptyRep());
  WYKString::AddRefRep(SharedEmptyRep());
  if (!b) return;
  // Frees the BSTR on every way out, including a throw while the new block is made.
  std::unique_ptr<OLECHAR, void (*)(BSTR)> owned(b, SysFreeString);
  std::uint64_t count = SysStringLen(b);
  // For "ab" the count 2 becomes 3, because a BSTR has a 0 behind its characters. A BSTR whose
  // last counted character is already 0 keeps its count, so no second terminator is added.
  if (count == 0 || b[count - 1] != 0) count += 1;  // take the terminator too
  String r = String::NewRep(CheckedCapacity(count));
  CopyChars(r.m_chars, b, count);
  r.m_chars[count - 1] = 0;
  r.Fields().length = std::uint32_t(count);
  s.Swap(r);
}

}  // namespace WYK
