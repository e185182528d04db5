// Positional formatting: a format text with numbered placeholders "%1" to "%20",
// filled with arguments that are streamed in order, so that a translated text
// can reorder them.
//
//   WYK::OFormatStringStream f(L"Value must be in range %1 to %2.");
//   f << minimum; f.NextArg();
//   f << maximum; f.NextArg();
//   WYK::String text = f.str();
//
// Rules: "%%" somewhere in a literal piece makes that piece drop each "%" and
// keep the character after it unexamined; a format without any placeholder is
// passed through unchanged. A backslash right after the number ends the
// placeholder ("%1\0 s" is argument 1 followed by "0 s"). A number outside 1 to
// 20, and any placeholder after the twentieth, is literal text. Text streamed for
// an argument that has no placeholder is dropped; a number used twice receives
// its text at its last use only; with fewer arguments than the highest number the
// result is empty.
#pragma once

#include <cstdint>
#include <ios>
#include <ostream>

#include "foundation/StringStream.h"
#include "foundation/WYKString.h"

namespace WYK {

class OFormatStream : public std::wostream {
 public:
  static constexpr int kMaxPlaceholders = 20;

  OFormatStream(const OFormatStream&) = delete;
  OFormatStream& operator=(const OFormatStream&) = delete;
  ~OFormatStream() override;

  // Everything streamed into the formatter goes to the current argument.
  template <class T>
  OFormatStream& operator<<(const T& value) {
    m_args << value;
    return *this;
  }
  OFormatStream& operator<<(std::wostream& (*manip)(std::wostream&)) {
    manip(m_args);
    return *this;
  }
  OFormatStream& operator<<(std::basic_ios<wchar_t>& (*manip)(std::basic_ios<wchar_t>&)) {
    manip(m_args);
    return *this;
  }
  OFormatStream& operator<<(std::ios_base& (*manip)(std::ios_base&)) {
    manip(m_args);
    return *this;
  }

  // The stream that collects the arguments' texts.
  OStringStream& ArgStream() { return m_args; }

  // Ends the current argument; after the last one the output is assembled.
  void NextArg();

 protected:
  explicit OFormatStream(const String& format);
  // Parses the format and binds this stream to `out`; a format without
  // placeholders is written to `out` at once.
  void Init(std::wstreambuf* out);
  void WriteLiteral(std::size_t from, std::size_t to, bool doubledPercent);

 private:
  struct Record {
    std::size_t percent;  // position of the "%"
    std::size_t end;      // after the number (and a backslash behind it)
    std::int32_t argStart;
    std::int32_t argLength;
    bool doubledPercent;  // the literal piece before it holds "%%"
  };

  void Assemble();
  std::streamoff ArgPosition();

  String m_format;
  std::size_t m_scan = 0;
  std::size_t m_end = 0;
  OStringStream m_args;
  std::streamoff m_previous = 0;
  int m_current = 0;
  int m_highest = 0;
  int m_recordCount = 0;
  Record m_records[kMaxPlaceholders] = {};
  int m_argMap[kMaxPlaceholders];
  bool m_tailDoubledPercent = false;
};

class OFormatStringStream : public OFormatStream {
 public:
  explicit OFormatStringStream(const String& format);
  ~OFormatStringStream() override;

  StringStreamBuf* rdbuf() { return &m_out; }
  String str() { return m_out.str(); }

 private:
  StringStreamBuf m_out;
};

}  // namespace WYK
