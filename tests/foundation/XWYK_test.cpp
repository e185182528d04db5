/*
 * Checks how an HRESULT becomes message text and how the exception carries that text. The maker's
 * own codes are compared with the host's resource strings, other codes with the system's texts,
 * and both lookups go through MessageFromHResult. FinishMessageText is tested alone on line ends
 * and closing periods. The constructor writes a boot log line to stderr, so tests that build an
 * exception capture stderr before doing so.
 */
#include "foundation/XWYK.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/ResourceString.h"

namespace {

using WYK::String;

std::wstring Text(const String& s) { return std::wstring(s.CStr(), std::size_t(s.GetLength())); }

std::wstring HostText(unsigned id) {
  String s;
  WYK::LoadResourceString(s, nullptr, id, true);
  return Text(s);
}

std::wstring Message(HRESULT hr) { return Text(XWYK::MessageFromHResult(hr)); }

TEST(XWYK, MakersCodesTakeTheHostTexts) {
  struct Row {
    unsigned n;
    unsigned id;
  } rows[] = {{0, 0xE001}, {1, 0xE002}, {2, 0xE003}, {3, 0xE004}, {4, 0xE005}, {5, 0xE005}, {6, 0xE008},
              {7, 0xE006}, {8, 0xE007}, {9, 0xE00A}, {18, 0xE00E}, {26, 0xE00F}, {27, 0xE010}, {29, 0xE011}};
  for (const Row& r : rows) {
    HRESULT hr = HRESULT(0xA0048200u + r.n);
    std::wstring expected = HostText(r.id);
    // Without this check a string that failed to load would compare equal to an empty message, and
    // the row would pass with nothing tested.
    ASSERT_FALSE(expected.empty()) << std::hex << r.id;
    EXPECT_EQ(Message(hr), expected) << "n = " << r.n;
  }
  // Branding applies to the host texts.
  EXPECT_EQ(Message(HRESULT(0xA0048200u)).find(L"TARVIK"), std::wstring::npos);
}

TEST(XWYK, MakersCodesWithoutText) {
  for (unsigned n : {10u, 15u, 16u, 17u, 19u, 25u, 28u, 30u}) EXPECT_EQ(Message(HRESULT(0xA0048200u + n)), L"") << n;
  EXPECT_EQ(Message(WYK_E_MESSAGE), L"");
  EXPECT_EQ(Message(HRESULT(0xA0048211u)), L"");
  EXPECT_EQ(Message(HRESULT(0xA004820Fu)), L"");
}

// Code words below 0x8200 and from 0x8200 + 31 have no entry in the table; they
// must not index outside it.
TEST(XWYK, MakersCodesOutsideTheTable) {
  // 0x81FF is the last word below the table and 0x821F, which is 0x8200 + 31, the first one past
  // its end.
  for (unsigned word : {0x8000u, 0x8100u, 0x81FFu, 0x821Fu, 0x8300u, 0xFFFFu})
    EXPECT_EQ(Message(HRESULT(0xA0040000u | word)), L"") << std::hex << word;
}

TEST(XWYK, OldDllCodes) {
  EXPECT_EQ(Message(WYK_E_OLDDLL), HostText(0xE005));
  EXPECT_EQ(Message(STG_E_OLDDLL), HostText(0xE005));
}

TEST(XWYK, SystemTexts) {
  std::wstring oom = Message(E_OUTOFMEMORY);
  ASSERT_GE(oom.size(), 2u);
  // The two checks together ask for exactly one closing period, whether or not the system text
  // brought its own.
  EXPECT_EQ(oom.back(), L'.');
  EXPECT_NE(oom[oom.size() - 2], L'.');
  EXPECT_EQ(oom.find(L'\r'), std::wstring::npos);
  EXPECT_EQ(oom.find(L'\n'), std::wstring::npos);
  // Facility 7 looks up the Win32 error number.
  EXPECT_EQ(Message(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)), L"The system cannot find the file specified.");
  EXPECT_EQ(Message(E_FAIL), L"Unspecified error.");
  EXPECT_EQ(Message(HRESULT(0x8ABC1234u)), L"");
}

TEST(XWYK, FinishingTheText) {
  struct Case {
    const wchar_t* text;
    const wchar_t* expected;
  } cases[] = {
      {L"Text\r\n", L"Text."},
      {L"Text.\r\n", L"Text."},
      {L"Text", L"Text."},
      {L"\r\n", L""},  // a text that is only the line end
      {L"x", L"x"},
      {L"", L""},
      {L"a\r\n\r\n", L"a\r\n."},
  };
  // One line end at most is taken off, then a period is added unless one is there: "a\r\n\r\n"
  // keeps its first line end and becomes "a\r\n.". A single character such as "x" gets no period,
  // and nothing is added to an empty text.
  for (const Case& c : cases) {
    String s(c.text);
    XWYK::FinishMessageText(s);
    EXPECT_EQ(Text(s), c.expected) << testing::PrintToString(std::wstring(c.text));
  }
}

TEST(XWYK, BootLogLineOfAMessage) {
  testing::internal::CaptureStderr();
  XWYK x(String(L"abc"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "WYKBOOTLOG: XWYK: abc\n");
  EXPECT_EQ(x.GetHResult(), WYK_E_MESSAGE);
  EXPECT_STREQ(x.what(), "abc");
}

TEST(XWYK, BootLogLineIsUtf8) {
  testing::internal::CaptureStderr();
  XWYK x(String(L"12 \u00B5V \u2013 ok"));
  // The log gets UTF-8, so the en dash takes three bytes here, while what() holds it as the single
  // byte 0x96.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "WYKBOOTLOG: XWYK: 12 \xC2\xB5V \xE2\x80\x93 ok\n");
  EXPECT_STREQ(x.what(), "12 \xB5V \x96 ok");  // Windows-1252
}

TEST(XWYK, FromAnHResult) {
  testing::internal::CaptureStderr();
  XWYK x(E_FAIL);
  XWYK empty(HRESULT(0xA0048210u));
  // An empty message still produces a log line, with nothing after the second colon.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "WYKBOOTLOG: XWYK: Unspecified error.\nWYKBOOTLOG: XWYK: \n");
  EXPECT_EQ(x.GetHResult(), E_FAIL);
  EXPECT_EQ(Text(x.GetMessage()), L"Unspecified error.");
  EXPECT_STREQ(empty.what(), "");
}

TEST(XWYK, CopiesShareTheMessage) {
  testing::internal::CaptureStderr();
  String text(L"shared");
  XWYK a(text);
  XWYK b(a);
  testing::internal::GetCapturedStderr();
  // Comparing the representation pointers shows that both exceptions refer to the caller's string
  // data instead of holding their own copies.
  EXPECT_EQ(a.GetMessage().Rep(), text.Rep());
  EXPECT_EQ(b.GetMessage().Rep(), text.Rep());
  EXPECT_EQ(b.GetHResult(), WYK_E_MESSAGE);
  EXPECT_STREQ(b.what(), "shared");
  EXPECT_EQ(Text(text), L"shared");
}

TEST(XWYK, CaughtAsStandardException) {
  testing::internal::CaptureStderr();
  try {
    throw XWYK(String(L"thrown"));
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "thrown");
  }
  testing::internal::GetCapturedStderr();
}

}  // namespace
