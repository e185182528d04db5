/*
 * Keeps a growing wide text inside a shared string block and offers it to the standard stream
 * machinery. The first write makes the string private and lays the put area over its characters,
 * starting on the terminator, so the string's length, which counts that terminator, is brought up
 * to date only when the text is handed out or its block is replaced. Every step that can replace
 * the block turns the stream pointers into offsets first and sets them again afterwards. Handing
 * out the text closes the put area, which forces the next write through overflow, where the
 * private copy is made.
 */
#include "foundation/StringStream.h"

#include <climits>
#include <cstring>
#include <locale>
#include <memory>

#include "platform/win32/codepage.h"

namespace WYK {

using WYKString::FieldsOf;

StringStreamBuf::StringStreamBuf(int mode) : m_mode(mode) {}

// The text is shared here, not copied; BeginPutArea makes it private before the first write.
StringStreamBuf::StringStreamBuf(const String& text, int mode) : m_mode(mode), m_string(text) {}

// Seeking back moves pptr down, so the end of the text is the larger of the current position and
// the recorded m_high. After writing 5 characters and seeking to 2, it is still 5.
std::size_t StringStreamBuf::HighWater() const {
  std::size_t put = pbase() ? PutPosition() : 0;
  return put > m_high ? put : m_high;
}

void StringStreamBuf::SetLength(std::size_t length) { FieldsOf(m_string.Rep()).length = std::uint32_t(length); }

// Call this before anything that may replace the string's block: the old pointers mean nothing
// afterwards. Without get area the get offsets stay 0.
StringStreamBuf::Offsets StringStreamBuf::Save() const {
  Offsets o;
  wchar_t* base = pbase();
  o.put = PutPosition();
  if ((m_mode & kIn) && eback()) {
    o.getBegin = std::size_t(eback() - base);
    o.getNext = std::size_t(gptr() - base);
    o.getEnd = std::size_t(egptr() - base);
  }
  return o;
}

void StringStreamBuf::Restore(const Offsets& o) {
  wchar_t* chars = Chars();
  // setp puts pptr back at the start of the block, so the saved position has to be added again
  // below.
  setp(chars, chars + m_string.Capacity());
  // pbump takes an int; a put position never exceeds the capacity, which fits.
  pbump(int(o.put));
  if (m_mode & kIn) setg(chars + o.getBegin, chars + o.getNext, chars + o.getEnd);
}

void StringStreamBuf::BeginPutArea() {
  m_string.MakeUnique();
  Offsets o;
  // The length counts the terminator, so writing starts on it: "abc" has length 4 and the first
  // new character goes to index 3.
  o.put = FieldsOf(m_string.Rep()).length - 1;
  m_high = o.put;
  Restore(o);
}

// Makes the text writable again after str(): copies it when the result still
// shares it, growing by doubling when fewer than 8 characters are free.
void StringStreamBuf::Unfreeze(bool grow) {
  Offsets o;
  o.put = PutPosition();
  // Reserve copies only as many characters as the length says, so the length must be right before
  // it runs.
  SetLength(o.put);
  if (m_addedTerminator && o.put > 0) --o.put;
  unsigned capacity = m_string.Capacity();
  unsigned target = capacity;
  // With length 9 and capacity 16 the sum is 17, so the capacity becomes 32; with length 8 it
  // stays 16.
  if (grow && FieldsOf(m_string.Rep()).length + 8u > capacity)
    target = capacity > unsigned(INT_MAX) / 2 ? unsigned(INT_MAX) : capacity * 2;
  // While the returned string still shares the block, this makes a new block even for an unchanged
  // capacity; that is what keeps the returned text as it was.
  m_string.Reserve(target);
  Restore(o);
  m_frozen = false;
  m_addedTerminator = false;
}

// Called when the put position has reached the end of the put area, so the length set here covers
// every character in the block. A full block of 16 becomes one of 32.
void StringStreamBuf::GrowFull() {
  Offsets o = Save();
  if (o.put > m_high) m_high = o.put;
  SetLength(o.put);
  unsigned target = o.put > std::size_t(INT_MAX) / 2 ? unsigned(INT_MAX) : unsigned(o.put * 2);
  m_string.Reserve(target);
  Restore(o);
}

StringStreamBuf::int_type StringStreamBuf::overflow(int_type c) {
  if (!(m_mode & kOut)) return traits_type::eof();
  // The order matters: a frozen text gets its own block first, then a missing put area is made,
  // and only then can the check for a full block be trusted to look at the right pointers.
  if (m_frozen && pbase()) Unfreeze(true);
  if (!pbase()) BeginPutArea();
  if (pptr() == epptr()) GrowFull();
  // An end-of-file argument asks only for room: nothing is stored, and the result still reports
  // success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

String StringStreamBuf::str() {
  if (pbase() && !m_frozen) {
    // A text whose last character is already 0 gets no second terminator. Otherwise "ab" becomes 3
    // characters with the 0, and m_addedTerminator tells Unfreeze to step back to 2.
    if (pptr() == pbase() || pptr()[-1] != 0) {
      if (pptr() == epptr()) GrowFull();
      *pptr() = 0;
      pbump(1);
      m_addedTerminator = true;
    } else {
      m_addedTerminator = false;
    }
    std::size_t put = PutPosition();
    if (put > m_high) m_high = put;
    SetLength(put);
    // An empty put area at the same position: the next write comes to overflow.
    wchar_t* chars = Chars();
    // With pptr equal to epptr the stream has no room left, so the next character cannot be stored
    // directly in the shared block.
    setp(chars, chars + put);
    pbump(int(put));
    m_frozen = true;
  }
  return m_string;
}

wchar_t* StringStreamBuf::DirectAccess(unsigned* capacity, unsigned* used) {
  if (m_frozen && pbase()) Unfreeze(false);
  if (!pbase()) BeginPutArea();
  SetLength(PutPosition());
  if (FieldsOf(m_string.Rep()).refCount > 1) {
    // MakeUnique moves a shared text to another block, so the stream pointers are carried across
    // as offsets.
    Offsets o = Save();
    m_string.MakeUnique();
    Restore(o);
  }
  if (capacity) *capacity = m_string.Capacity();
  if (used) *used = unsigned(PutPosition());
  return Chars();
}

wchar_t* StringStreamBuf::Resize(unsigned capacity, unsigned* newCapacity) {
  if (m_frozen && pbase()) Unfreeze(false);
  if (!pbase()) BeginPutArea();
  Offsets o = Save();
  SetLength(o.put);
  m_string.Reserve(capacity);
  Restore(o);
  if (newCapacity) *newCapacity = m_string.Capacity();
  return Chars();
}

// The get area is extended only on demand, up to the highest position written. After "abc" is
// written, the first read opens an empty get area, stretches it to 3 characters and returns the
// first without consuming it.
StringStreamBuf::int_type StringStreamBuf::underflow() {
  if (gptr() && gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (!(m_mode & kIn) || !pbase()) return traits_type::eof();
  std::size_t high = HighWater();
  if (!eback()) setg(pbase(), pbase(), pbase());
  wchar_t* end = pbase() + high;
  if (egptr() < end) setg(eback(), gptr(), end);
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  return traits_type::eof();
}

StringStreamBuf::int_type StringStreamBuf::pbackfail(int_type c) {
  if (!eback() || gptr() <= eback()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    gbump(-1);
    return traits_type::not_eof(c);
  }
  // A character different from the one read may be put back only when the buffer is open for
  // writing.
  if (traits_type::eq(traits_type::to_char_type(c), gptr()[-1]) || (m_mode & kOut)) {
    gbump(-1);
    *gptr() = traits_type::to_char_type(c);
    return c;
  }
  return traits_type::eof();
}

StringStreamBuf::pos_type StringStreamBuf::seekoff(off_type off, std::ios_base::seekdir dir,
                                                   std::ios_base::openmode which) {
  const pos_type fail = pos_type(off_type(-1));
  if (m_frozen && pbase()) Unfreeze(false);
  bool out = (which & std::ios_base::out) && (m_mode & kOut);
  bool in = (which & std::ios_base::in) && (m_mode & kIn);
  if (!out && !in) return fail;

  if (!pbase()) {
    // Nothing written yet: the only position is the end of the text held.
    off_type end = off_type(FieldsOf(m_string.Rep()).length - 1);
    // A seek from the current position counts from the end here too. With "abc" held, offset 0
    // from the end gives 3, while offset 1 from the beginning fails.
    off_type target = dir == std::ios_base::beg ? off : end + off;
    return target == end ? pos_type(target) : fail;
  }

  off_type high = off_type(HighWater());
  // Recorded before pptr moves, since a seek backwards would otherwise lose the end of the text.
  m_high = std::size_t(high);
  // When both positions are to move, the put position is the one a relative seek starts from.
  off_type current = out ? off_type(PutPosition()) : off_type(gptr() ? gptr() - pbase() : 0);
  off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? current : high;
  off_type target = base + off;
  if (target < 0 || target > high) return fail;
  if (out) {
    setp(pbase(), epptr());
    pbump(int(target));
  }
  if (in) {
    wchar_t* b = pbase();
    setg(b, b + target, b + high);
  }
  return pos_type(target);
}

StringStreamBuf::pos_type StringStreamBuf::seekpos(pos_type pos, std::ios_base::openmode which) {
  return seekoff(off_type(pos), std::ios_base::beg, which);
}

// The base is built before m_buf exists, so it starts with no buffer and receives it in the body.
OStringStream::OStringStream() : std::wostream(nullptr) { init(&m_buf); }

OStringStream::~OStringStream() = default;

namespace Automation {
ClassicOStringStream::ClassicOStringStream() { imbue(std::locale::classic()); }
}  // namespace Automation

std::wostream& operator<<(std::wostream& os, const char* text) {
  if (!text) return os;
  std::size_t n = std::strlen(text);
  if (n == 0) return os;
  // The conversion takes int counts, and the terminator adds one to the length.
  if (n > std::size_t(INT_MAX) - 1) {
    os.setstate(std::ios_base::failbit);
    return os;
  }
  // Heap buffer: a text of any length must not exhaust the stack.
  std::unique_ptr<wchar_t[]> wide(new wchar_t[n + 1]);
  int written = MultiByteToWideChar(CP_THREAD_ACP, 0, text, int(n) + 1, wide.get(), int(n) + 1);
  // A failed conversion returns 0 and inserts nothing, leaving the stream's state as it was.
  if (written < 1) return os;
  wide[std::size_t(written) - 1] = 0;
  return os << static_cast<const wchar_t*>(wide.get());
}

std::wostream& operator<<(std::wostream& os, const String& text) { return os << text.CStr(); }

}  // namespace WYK
