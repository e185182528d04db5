// WYK::String: the module's text type. One pointer to the first character of a
// shared, reference-counted rep (see StringRep.h); copies share the rep and a
// string is copied only before it is changed.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/StringRep.h"
#include "foundation/xmsg.h"

namespace WYK {

class StringBufferHandle;

class String {
 public:
  String();
  String(const wchar_t* text);
  // At most `count` characters, stopping before the first 0. A negative count
  // throws xmsg "WYK::String size too big".
  String(const wchar_t* text, int count);
  // `ansi` 1 converts from the ANSI code page, anything else from UTF-8.
  String(const char* text, int ansi);
  // Keeps size() characters; those after an embedded 0 read as 0.
  String(const std::wstring& text);
  String(unsigned count, wchar_t c);
  String(const String& other);
  ~String();

  String& operator=(const String& other);
  String& operator=(const wchar_t* text);

  // Drops the rep; the string is empty afterwards. ReleaseInPlace returns `this`.
  void Release();
  String* ReleaseInPlace();

  // Takes over one received reference. A native-layout rep is adopted, any other
  // is copied and released.
  void Attach(IWYKString* rep);
  // Copies the text of any rep; the old rep is dropped afterwards.
  void CopyFrom(IWYKString* rep);

  const wchar_t* CStr() const { return m_chars; }
  // Narrow copy in the thread's ANSI code page, cached in the rep until the text
  // changes. Valid until the next change of this string.
  const char* ToNarrow();

  // The rep as the host sees it; borrowed, no reference added.
  IWYKString* Rep() const { return WYKString::RepOfChars(m_chars); }
  int GetLength() const { return int(Fields().length) - 1; }
  bool IsEmpty() const { return Fields().length < 2; }
  // Characters the buffer holds, terminator included.
  unsigned Capacity() const { return Fields().capacity; }
  bool IsEqual(const String& other) const;
  bool operator==(const String& other) const { return IsEqual(other); }

  void MakeUnique();
  void Reserve(unsigned n);
  wchar_t* Allocate(unsigned n);
  StringBufferHandle PrepareBuffer(unsigned n);
  void ReleaseBuffer();

  String& Append(const String& other);
  String& Append(wchar_t c);
  String& Append(const wchar_t* text);
  // `pos` must not exceed GetLength(); a larger one throws xmsg.
  String& Replace(unsigned pos, unsigned count, const String& other);

  // For host calls that return a BSTR: drops the rep and hands out the slot. The
  // call writes a BSTR into it and BstrToWykString must then be called on this
  // string before anything else.
  BSTR* BstrSlot();
  friend void BstrToWykString(String& s);

 private:
  struct Adopt {};
  String(Adopt, IWYKString* rep) : m_chars(WYKString::CharsOf(rep)) {}
  WYKString::RepFields& Fields() const { return WYKString::FieldsOf(Rep()); }
  static String NewRep(std::uint32_t capacity);
  static String CopyText(IWYKString* rep);
  void Grow(std::uint64_t needed);
  void Swap(String& other) noexcept {
    wchar_t* t = m_chars;
    m_chars = other.m_chars;
    other.m_chars = t;
  }

  wchar_t* m_chars;
};

// Turns a BSTR written into BstrSlot() back into a string in place and frees it.
void BstrToWykString(String& s);

// Writer access to a prepared buffer; finishing (destruction) calls ReleaseBuffer.
class StringBufferHandle {
 public:
  explicit StringBufferHandle(String& s) : m_string(&s) {}
  StringBufferHandle(const StringBufferHandle&) = delete;
  StringBufferHandle& operator=(const StringBufferHandle&) = delete;
  StringBufferHandle(StringBufferHandle&& other) noexcept : m_string(other.m_string) { other.m_string = nullptr; }
  ~StringBufferHandle() {
    if (m_string) m_string->ReleaseBuffer();
  }

  wchar_t* Get() const { return const_cast<wchar_t*>(m_string->CStr()); }
  operator wchar_t*() const { return Get(); }

 private:
  String* m_string;
};

}  // namespace WYK
