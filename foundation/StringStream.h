// Wide stream buffer and output stream whose text is a WYK::String.
//
// The put area is the string's own character block: text already in the string
// stays, and writes go behind it. str() terminates the text, freezes the buffer
// and hands out the string shared; a later write first copies, so a string once
// returned never changes.
#pragma once

#include <ios>
#include <ostream>
#include <streambuf>

#include "foundation/WYKString.h"

namespace WYK {

// A wide stream buffer over a block of characters that can be reached and resized
// directly.
class MemStreamBufBase : public std::wstreambuf {
 public:
  // Makes the text private at its current capacity; returns the characters, the
  // capacity and the characters used.
  virtual wchar_t* DirectAccess(unsigned* capacity, unsigned* used) = 0;
  // Sets the text's length to the put position and the capacity to `capacity`
  // (never below what is used); returns the characters and the new capacity.
  virtual wchar_t* Resize(unsigned capacity, unsigned* newCapacity) = 0;
  virtual void Spare() {}
};

class StringStreamBuf : public MemStreamBufBase {
 public:
  static constexpr int kIn = 1;
  static constexpr int kOut = 2;

  explicit StringStreamBuf(int mode = kIn | kOut);
  // Starts over `text`; new text goes behind it.
  StringStreamBuf(const String& text, int mode);
  StringStreamBuf(const StringStreamBuf&) = delete;
  StringStreamBuf& operator=(const StringStreamBuf&) = delete;

  // The text written so far, terminated, sharing the buffer's rep.
  String str();

  wchar_t* DirectAccess(unsigned* capacity, unsigned* used) override;
  wchar_t* Resize(unsigned capacity, unsigned* newCapacity) override;

  bool IsFrozen() const { return m_frozen; }

 protected:
  int_type overflow(int_type c) override;
  int_type underflow() override;
  int_type pbackfail(int_type c) override;
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

 private:
  wchar_t* Chars() const { return const_cast<wchar_t*>(m_string.CStr()); }
  std::size_t PutPosition() const { return std::size_t(pptr() - pbase()); }
  std::size_t HighWater() const;
  void SetLength(std::size_t length);
  // Put and get positions as offsets, so that they survive a new block.
  struct Offsets {
    std::size_t put = 0, getBegin = 0, getNext = 0, getEnd = 0;
  };
  Offsets Save() const;
  // Points the put (and get) area at the string's current block.
  void Restore(const Offsets& o);
  void BeginPutArea();
  void Unfreeze(bool grow);
  void GrowFull();

  int m_mode;
  String m_string;
  bool m_frozen = false;
  // str() wrote the terminator itself: the next write replaces it.
  bool m_addedTerminator = false;
  std::size_t m_high = 0;
};

// Wide output stream over its own StringStreamBuf.
class OStringStream : public std::wostream {
 public:
  OStringStream();
  OStringStream(const OStringStream&) = delete;
  OStringStream& operator=(const OStringStream&) = delete;
  ~OStringStream() override;

  StringStreamBuf* rdbuf() { return &m_buf; }
  String str() { return m_buf.str(); }

 private:
  StringStreamBuf m_buf;
};

namespace Automation {
// A string stream in the classic locale, for text that must not follow the
// user's number format.
class ClassicOStringStream : public OStringStream {
 public:
  ClassicOStringStream();
};
}  // namespace Automation

// Narrow text from the thread's ANSI code page. A null text inserts nothing.
// It must be found before the standard template, which would widen each byte on
// its own: the module's streams find it through their namespace from anywhere,
// global code through the using-declaration below; a namespace that declares an
// operator<< of its own and writes narrow text to a plain std::wostream adds
// `using WYK::operator<<;`.
std::wostream& operator<<(std::wostream& os, const char* text);
std::wostream& operator<<(std::wostream& os, const String& text);

}  // namespace WYK

using WYK::operator<<;
