/*
 * Turns failure codes into readable text and writes it to the start-up log when an exception is
 * constructed from a code or a message; copies don't log. MessageFromHResult picks the source, the
 * host's string table or the system's messages, and both paths finish a found text with
 * FinishMessageText. XHResult uses the same lookup for its log line but keeps only the code.
 */
#include "foundation/XWYK.h"

#include <cstdio>

#include "foundation/BootLog.h"
#include "foundation/ResourceString.h"
#include "platform/win32/formatmessage.h"

namespace {

// Host string ids of the maker's codes, by n = code word - 0x8200.
constexpr unsigned kHostTextIds[31] = {
    0xE001, 0xE002, 0xE003, 0xE004, 0xE005, 0xE005, 0xE008, 0xE006, 0xE007, 0xE00A, 0, 0, 0, 0, 0, 0,
    0,      0,      0xE00E, 0,      0,      0,      0,      0,      0,      0,      0xE00F, 0xE010, 0, 0xE011, 0};

constexpr DWORD kSystemTextCapacity = 510;
constexpr DWORD kUserDefaultLanguage = 1024;

WYK::String HostText(HRESULT hr) {
  if (hr == WYK_E_MESSAGE || hr == HRESULT(0xA0048211u) || hr == HRESULT(0xA004820Fu)) return WYK::String();
  // 0xA0048205 gives 0x8205 - 0x8200 = 5 and so id 0xE005; a zero entry means the code has no
  // text.
  int n = int(hr & 0xFFFF) - 0x8200;
  // Codes below 0x8200 would index before the table.
  if (n < 0 || n >= 31 || kHostTextIds[n] == 0) return WYK::String();
  WYK::String text;
  WYK::LoadResourceString(text, nullptr, kHostTextIds[n], true);
  XWYK::FinishMessageText(text);
  return text;
}

WYK::String SystemText(HRESULT hr) {
  // Win32 errors wrapped as HRESULTs are listed by the system under their bare number: 0x80070005
  // is looked up as 5.
  DWORD code = HRESULT_FACILITY(hr) == FACILITY_WIN32 ? DWORD(hr & 0xFFFF) : DWORD(hr);
  wchar_t buffer[kSystemTextCapacity];
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                           kUserDefaultLanguage, buffer, kSystemTextCapacity, nullptr);
  if (n == 0 || n >= kSystemTextCapacity) return WYK::String();
  WYK::String text(buffer, int(n));
  XWYK::FinishMessageText(text);
  return text;
}

}  // namespace

XWYK::XWYK(HRESULT hr) : m_hr(hr), m_message(MessageFromHResult(hr)) { WriteBootLog(); }

XWYK::XWYK(const WYK::String& message) : m_hr(WYK_E_MESSAGE), m_message(message) { WriteBootLog(); }

XWYK::~XWYK() = default;

void XWYK::WriteBootLog() const {
  WYK::String line(L"XWYK: ");
  line.Append(m_message);
  WYK::WriteBootLogLine(line);
}

const char* XWYK::what() const noexcept {
  // ToNarrow may have to allocate its cached copy, and an exception leaving a noexcept function
  // would end the program.
  try {
    return m_message.ToNarrow();
  } catch (...) {
    return "";
  }
}

WYK::String XWYK::GetMessage() const { return m_message; }

void XWYK::FinishMessageText(WYK::String& text) {
  int length = text.GetLength();
  if (length <= 1) return;
  const wchar_t* c = text.CStr();
  if (c[length - 2] == L'\r' && c[length - 1] == L'\n') {
    length -= 2;
    // A text that was only the line end is no text.
    if (length == 0) {
      text.Release();
      return;
    }
    // c is fetched again because the assignment drops this string's hold on the old characters.
    // "Denied\r\n" goes from length 8 to 6 and ends as "Denied.".
    text = WYK::String(c, length);
    c = text.CStr();
  }
  if (c[length - 1] != L'.') text.Append(L'.');
}

WYK::String XWYK::MessageFromHResult(HRESULT hr) {
  // Must come before the facility test: the storage code is swapped for the maker's own so that
  // its text comes from the host's table.
  if (hr == STG_E_OLDDLL) hr = WYK_E_OLDDLL;
  const HRESULT kMakerBits = HRESULT(0x20008000);
  if (HRESULT_FACILITY(hr) == FACILITY_ITF && (hr & kMakerBits) == kMakerBits) return HostText(hr);
  return SystemText(hr);
}

XHResult::XHResult(HRESULT hr) : m_hr(hr) {
  wchar_t code[16];
  std::swprintf(code, 16, L"0x%08X", unsigned(hr));
  WYK::String line(L"XHResult: ");
  line.Append(code);
  WYK::String message = XWYK::MessageFromHResult(hr);
  if (!message.IsEmpty()) {
    line.Append(L' ');
    line.Append(message);
  }
  WYK::WriteBootLogLine(line);
}
