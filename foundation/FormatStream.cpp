/*
 * Turns a format with numbered placeholders and a series of streamed arguments into one text in
 * the format's order. Init records where each placeholder lies and which record an argument number
 * uses. NextArg cuts the collected argument text into stretches, and the last cut runs Assemble,
 * which writes literal pieces and stretches alternately to the bound buffer. Init must run before
 * the first NextArg, and each argument needs its own NextArg.
 */
#include "foundation/FormatStream.h"

#include <climits>
#include <cwchar>

namespace WYK {

OFormatStream::OFormatStream(const String& format) : std::wostream(nullptr), m_format(format) {
  // -1 marks an argument number without a placeholder; NextArg stores no stretch for it, so its
  // text never reaches the output.
  for (int& entry : m_argMap) entry = -1;
}

OFormatStream::~OFormatStream() = default;

void OFormatStream::Init(std::wstreambuf* out) {
  m_previous = 0;
  m_current = 0;
  m_highest = 0;
  m_scan = 0;
  m_end = std::size_t(m_format.GetLength());
  init(out);

  const wchar_t* f = m_format.CStr();
  bool doubled = false;
  std::size_t i = 0;
  while (i < m_end) {
    std::size_t k = i;
    while (k < m_end && f[k] != L'%') ++k;
    if (k >= m_end) break;
    if (k + 1 < m_end && f[k + 1] == L'%') {
      // The pair stays inside the literal piece; the flag only tells WriteLiteral to process that
      // piece's percent signs.
      doubled = true;
      i = k + 2;
      continue;
    }
    wchar_t* after = nullptr;
    long number = std::wcstol(f + k + 1, &after, 10);
    // Only 1 to 20 name an argument, and only twenty placeholders are kept;
    // anything else is literal text.
    if (number < 1 || number > kMaxPlaceholders || m_recordCount >= kMaxPlaceholders) {
      i = k + 1;
      continue;
    }
    std::size_t end = std::size_t(after - f);
    if (end < m_end && f[end] == L'\\') ++end;
    if (number > m_highest) m_highest = int(number);
    // A repeated number overwrites the map entry, so the earlier record keeps length 0 and prints
    // nothing.
    m_argMap[number - 1] = m_recordCount;
    // "Range %1 to %2." gives records 6 to 8 and 12 to 14.
    m_records[m_recordCount++] = Record{k, end, 0, 0, doubled};
    doubled = false;
    i = end;
  }
  if (m_recordCount == 0) rdbuf()->sputn(f, std::streamsize(m_end));
  m_tailDoubledPercent = doubled;
}

void OFormatStream::WriteLiteral(std::size_t from, std::size_t to, bool doubledPercent) {
  const wchar_t* f = m_format.CStr();
  std::wstreambuf* out = rdbuf();
  if (!out || from >= to) return;
  if (!doubledPercent) {
    out->sputn(f + from, std::streamsize(to - from));
    return;
  }
  // With the flag set, "a%%b%c" is written as "a%bc".
  for (std::size_t i = from; i < to; ++i) {
    if (f[i] == L'%') {
      if (++i >= to) break;  // a "%" at the very end is dropped
    }
    out->sputc(f[i]);
  }
}

// The argument stream's put position. A failed insertion leaves the stream in a
// failed state, where tellp answers -1: the position is then taken from the
// buffer itself, the argument stream is cleared for the next argument and the
// failure shows on this stream.
std::streamoff OFormatStream::ArgPosition() {
  std::streamoff pos = std::streamoff(m_args.tellp());
  if (pos < 0) {
    pos = std::streamoff(m_args.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::out));
    m_args.clear();
    setstate(std::ios_base::badbit);
  }
  // Keeps lengths from going negative and positions within the records' 32-bit fields.
  if (pos < m_previous) pos = m_previous;
  if (pos > INT32_MAX) pos = INT32_MAX;
  return pos;
}

void OFormatStream::NextArg() {
  if (m_current >= m_highest) return;
  std::streamoff pos = ArgPosition();
  int record = m_argMap[m_current];
  // Arguments "10" and "200" get start 0, length 2 and start 2, length 3.
  if (record >= 0) m_records[record].argLength = std::int32_t(pos - m_previous);
  ++m_current;
  if (m_current < m_highest) {
    int next = m_argMap[m_current];
    if (next >= 0) m_records[next].argStart = std::int32_t(pos);
    m_previous = pos;
    return;
  }
  Assemble();
  m_previous = pos;
}

void OFormatStream::Assemble() {
  String args = m_args.rdbuf()->str();
  const wchar_t* text = args.CStr();
  std::size_t available = std::size_t(args.GetLength());
  std::wstreambuf* out = rdbuf();
  for (int r = 0; r < m_recordCount; ++r) {
    const Record& rec = m_records[r];
    WriteLiteral(m_scan, rec.percent, rec.doubledPercent);
    m_scan = rec.end;
    std::size_t start = std::size_t(rec.argStart);
    std::size_t length = std::size_t(rec.argLength);
    if (length == 0 || !out || start >= available) continue;
    if (length > available - start) length = available - start;
    out->sputn(text + start, std::streamsize(length));
  }
  // The text behind the last placeholder has no record of its own.
  WriteLiteral(m_scan, m_end, m_tailDoubledPercent);
  m_scan = m_end;
}

// m_out is constructed after the base class, so it can be bound only here, not in the base
// constructor.
OFormatStringStream::OFormatStringStream(const String& format) : OFormatStream(format) { Init(&m_out); }

OFormatStringStream::~OFormatStringStream() = default;

}  // namespace WYK
