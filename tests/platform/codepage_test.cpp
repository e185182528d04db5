/*
 * Checks conversion between byte strings and wide strings in both directions, for the ANSI code
 * page and for UTF-8. Widen and Narrow serve the tests that compare whole strings, using one call
 * to measure and a second to convert. Tests of terminators, short buffers and errors call the API
 * directly, because they need its raw counts and the last error. The expected strings hold 0x1F600
 * in one element, so they rely on a wchar_t wide enough for a whole code point.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/windows.h"

namespace {
// The call without a buffer returns the size needed, and the second call must report the same
// count. A count of 0, from empty or rejected input, gives an empty string and skips the second
// call. The length is passed explicitly, so no terminator ends up in the result.
std::wstring Widen(UINT cp, const std::string& s, DWORD flags = 0) {
  int n = MultiByteToWideChar(cp, flags, s.data(), int(s.size()), nullptr, 0);
  std::wstring w(size_t(n), L'\0');
  if (n) {
    EXPECT_EQ(MultiByteToWideChar(cp, flags, s.data(), int(s.size()), w.data(), n), n);
  }
  return w;
}
// Works like Widen in the other direction. The last two arguments stay null because UTF-8
// conversion refuses a place to report a default character.
std::string Narrow(UINT cp, const std::wstring& w, DWORD flags = 0) {
  int n = WideCharToMultiByte(cp, flags, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(size_t(n), '\0');
  if (n) {
    EXPECT_EQ(WideCharToMultiByte(cp, flags, w.data(), int(w.size()), s.data(), n, nullptr, nullptr), n);
  }
  return s;
}
}  // namespace

TEST(CodePage, AnsiIsWindows1252BothWays) {
  struct Case {
    unsigned char byte;
    wchar_t wide;
  } cases[] = {
      {0x41, L'A'},    {0x80, 0x20AC}, {0x8A, 0x0160}, {0x9F, 0x0178}, {0xB0, 0x00B0},
      {0xE9, 0x00E9},  {0xFF, 0x00FF}, {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F},
      {0x90, 0x0090},  {0x9D, 0x009D},  // unassigned bytes: control characters of the same value
  };
  for (const Case& c : cases) {
    std::string one(1, char(c.byte));
    for (UINT cp : {UINT(CP_ACP), UINT(CP_THREAD_ACP)}) {
      EXPECT_EQ(Widen(cp, one), std::wstring(1, c.wide)) << int(c.byte);
      EXPECT_EQ(Narrow(cp, std::wstring(1, c.wide)), one) << int(c.byte);
    }
  }
}

TEST(CodePage, UnmappableWideBecomesQuestionMarkAndIsReported) {
  // Three kinds of input have no ANSI byte: a Chinese character, a lone surrogate and a code point
  // above U+FFFF. Each costs one question mark, so five elements give five bytes.
  std::wstring w = {L'a', 0x4E2D, 0xD800, 0x1F600, L'z'};
  BOOL used = FALSE;
  char out[8] = {};
  int n = WideCharToMultiByte(CP_ACP, 0, w.data(), int(w.size()), out, 8, nullptr, &used);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(std::string(out, 5), "a???z");
  EXPECT_TRUE(used);
}

TEST(CodePage, Utf8RoundTripAndCounts) {
  std::wstring w = {L'a', 0xB0, 0x20AC, 0x1F600};
  std::string s = Narrow(CP_UTF8, w);
  // The four code points take 1, 2, 3 and 4 bytes, so each UTF-8 length is covered once.
  EXPECT_EQ(s, "a\xC2\xB0\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(Widen(CP_UTF8, s), w);  // one wide unit per code point here
}

TEST(CodePage, TerminatedInputCountsTheTerminator) {
  // With a length of -1 the call looks for the end itself and counts the terminator: three letters
  // give 4.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, nullptr, 0), 4);
  wchar_t buf[4];
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, buf, 4), 4);
  EXPECT_STREQ(buf, L"abc");
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"abc", -1, nullptr, 0, nullptr, nullptr), 4);
}

TEST(CodePage, ShortBufferAndBadArgumentsFail) {
  wchar_t buf[2];
  // Cleared first, so the code read below must come from the failed conversion.
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, buf, 2), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 0, buf, 2), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, buf, 2), 0);
  EXPECT_EQ(MultiByteToWideChar(12345, 0, "abc", 3, buf, 2), 0);
  BOOL used;
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a", 1, nullptr, 0, nullptr, &used), 0);  // UTF-8 takes no default
}

TEST(CodePage, InvalidUtf8ReplacesOrFails) {
  // A sequence that starts well and is cut short gives one replacement: E2 82 becomes a single
  // U+FFFD. A sequence already wrong at its second byte gives one for each byte: ED may not be
  // followed by A0, so ED A0 80 becomes three.
  struct Case {
    std::string in;
    std::wstring out;
  } cases[] = {
      {"a\xFFz", {L'a', 0xFFFD, L'z'}},
      {"\xC3", {0xFFFD}},                           // truncated
      {"\xE2\x82z", {0xFFFD, L'z'}},                // truncated three-byte form: one replacement
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},               // overlong
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},   // encoded surrogate
      {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // above U+10FFFF
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Widen(CP_UTF8, c.in), c.out);
    wchar_t buf[8];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.in.data(), int(c.in.size()), buf, 8), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
  }
}

TEST(CodePage, SurrogateIsNotEncodableInUtf8) {
  std::wstring w = {L'a', 0xDC00};
  // EF BF BD is U+FFFD in UTF-8: without the strict flag a lone surrogate is replaced, with it the
  // call fails.
  EXPECT_EQ(Narrow(CP_UTF8, w), "a\xEF\xBF\xBD");
  char buf[8];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, w.data(), 2, buf, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
}
