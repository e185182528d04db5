/*
 * Checks FormatMessageW against fixed texts: system messages by code and language, templates
 * passed as strings, inserts taken from an argument array, and both ways of returning the result.
 * Callers pass either a buffer of their own or, with the allocate flag, the address of a pointer
 * that LocalFree later releases. A return of 0 means failure, and the tests then read the last
 * error or the pointer slot. One test installs a text through a hook and removes it again before
 * it ends.
 */
#include "platform/win32/formatmessage.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/errors.h"
#include "platform/win32/localalloc.h"
#include "platform/win32/testhooks/message_hooks.h"

namespace {

// Ignoring inserts leaves any %1 in a system text as it stands, which is why the callers can pass
// a null argument list.
const DWORD kSystem = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;

std::wstring System(DWORD code, DWORD lang = 1024) {
  wchar_t buf[510];
  DWORD n = FormatMessageW(kSystem, nullptr, code, lang, buf, 510, nullptr);
  return n ? std::wstring(buf, n) : L"<none>";
}

TEST(FormatMessage, SystemTextsEndInCrLf) {
  // E_OUTOFMEMORY is 0x8007000E, a wrapped Win32 error 14, so it shares the text of plain 14.
  // S_FALSE is the number 1 and therefore reads as Win32 error 1.
  struct Case {
    DWORD code;
    const wchar_t* text;
  } cases[] = {
      {DWORD(E_FAIL), L"Unspecified error.\r\n"},
      {DWORD(E_OUTOFMEMORY), L"Not enough memory is available to complete this operation.\r\n"},  // via error 14
      {14, L"Not enough memory is available to complete this operation.\r\n"},
      {DWORD(HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)), L"The specified module could not be found.\r\n"},
      {DWORD(DISP_E_BADPARAMCOUNT), L"Invalid number of parameters.\r\n"},
      {DWORD(S_FALSE), L"Incorrect function.\r\n"},
      {0xA0048205u, L"<none>"},  // the host's own codes have no system text
      {0x20000101u, L"<none>"},
  };
  for (auto& c : cases) EXPECT_EQ(System(c.code), c.text) << std::hex << c.code;
  EXPECT_EQ(System(DWORD(E_FAIL), 0x0407), L"<none>");
  // Has to be read before the next lookup, which could replace the error.
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_LANG_NOT_FOUND));
  // Language 0 names no particular language, so the text is found where 0x0407 failed.
  EXPECT_EQ(System(DWORD(E_FAIL), 0), L"Unspecified error.\r\n");
}

TEST(FormatMessage, AllocatedBufferIsFreedWithLocalFree) {
  LPWSTR text = nullptr;
  // With the allocate flag the buffer argument is really the address of text, hence the cast, and
  // size 0 sets no minimum allocation.
  DWORD n = FormatMessageW(kSystem | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, DWORD(E_POINTER), 0,
                           reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  // 16 visible characters plus CR and LF make 18; the terminator is not counted.
  ASSERT_EQ(n, 18u);
  EXPECT_STREQ(text, L"Invalid pointer.\r\n");
  EXPECT_EQ(LocalFree(text), nullptr);
}

// An answer of 0 is a failure: no buffer is handed out, whatever the slot held.
TEST(FormatMessage, AllocatingCallThatAnswersZeroHandsOutNoBuffer) {
  const wchar_t* junk = L"stale";
  struct Case {
    DWORD flags;
    const wchar_t* source;
  } cases[] = {
      {FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_IGNORE_INSERTS, L""},  // empty result
      {FORMAT_MESSAGE_FROM_STRING, L"%0anything"},                      // empty result
      {FORMAT_MESSAGE_FROM_STRING, L"%1!d"},                            // malformed insert
      {FORMAT_MESSAGE_FROM_STRING, nullptr},                            // no source
  };
  for (const Case& c : cases) {
    // The slot starts out non-null, so the null check below proves that the call cleared it.
    LPWSTR text = const_cast<LPWSTR>(junk);
    EXPECT_EQ(FormatMessageW(c.flags | FORMAT_MESSAGE_ALLOCATE_BUFFER, c.source, 0, 0, reinterpret_cast<LPWSTR>(&text),
                             0, nullptr),
              0u);
    EXPECT_EQ(text, nullptr) << (c.source ? c.source : L"(null)");
  }
}

TEST(FormatMessage, SmallBufferFails) {
  wchar_t buf[5];
  // The text needs 20 characters and a terminator, far more than 5.
  EXPECT_EQ(FormatMessageW(kSystem, nullptr, DWORD(E_FAIL), 0, buf, 5, nullptr), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
}

TEST(FormatMessage, InsertsFromAnArgumentArray) {
  const wchar_t* name = L"file.txt";
  // Each argument fills one pointer-sized slot, whether it is a string pointer or a number; %1
  // reads the first slot.
  DWORD_PTR args[] = {reinterpret_cast<DWORD_PTR>(name), 42, DWORD_PTR(-7)};
  wchar_t buf[128];
  // %3!d! gives -7, %% one percent sign, %n a CR LF pair, and %0 ends the text, so "ignored" is
  // dropped.
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                           L"%1 has %2!u! lines, %3!d!%%%nnext%0ignored", 0, 0, buf, 128,
                           reinterpret_cast<va_list*>(args));
  EXPECT_EQ(std::wstring(buf, n), L"file.txt has 42 lines, -7%\r\nnext");
  n = FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_IGNORE_INSERTS, L"keep %1 as is", 0, 0, buf, 128,
                     nullptr);
  EXPECT_EQ(std::wstring(buf, n), L"keep %1 as is");
}

TEST(FormatMessage, InsertFormatsAreLimitedToTextsAndIntegers) {
  // 12345678901 does not fit in 32 bits, so its case passes only if the whole slot is read.
  DWORD_PTR args[] = {255, DWORD_PTR(12345678901ULL)};
  struct Case {
    const wchar_t* format;
    const wchar_t* result;  // null: refused
  } cases[] = {
      {L"%1!04x!", L"00ff"}, {L"%1!-5d!|", L"255  |"}, {L"%2!I64u!", L"12345678901"},
      {L"%1!n!", nullptr},   {L"%1!f!", nullptr},      {L"%1!*d!", nullptr},
      {L"%1!d", nullptr},
  };
  for (auto& c : cases) {
    wchar_t buf[64];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, c.format, 0, 0, buf, 64,
                             reinterpret_cast<va_list*>(args));
    if (c.result) EXPECT_EQ(std::wstring(buf, n), c.result) << c.format;
    else EXPECT_EQ(n, 0u) << c.format;
  }
}

TEST(FormatMessage, TestHookGivesACodeItsOwnText) {
  win32::testhooks::SetSystemMessage(0x80041234u, L"\r\n");
  EXPECT_EQ(System(0x80041234u), L"\r\n");
  win32::testhooks::ResetSystemMessages();
  EXPECT_EQ(System(0x80041234u), L"<none>");
}

}  // namespace
