/*
 * Converts between UTF-8 and wide text with two calls to the code page functions: the first,
 * without a buffer, returns the length, and the second fills a string of that size. Null pointers,
 * empty texts and failed conversions give an empty string.
 */
#include "platform/win32/detail/utf8.h"

#include "platform/win32/codepage.h"

namespace win32::detail {

std::string ToUtf8(const wchar_t* text) { return text ? ToUtf8(std::wstring(text)) : std::string(); }
std::string ToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  // Passing the size keeps embedded zeros and leaves the terminator out of the count.
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}
std::wstring FromUtf8(const char* text) { return text ? FromUtf8(std::string(text)) : std::wstring(); }
std::wstring FromUtf8(const std::string& text) {
  if (text.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring out(size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n);
  return out;
}
std::wstring AsciiLower(std::wstring text) {
  for (auto& c : text)
    if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
  return text;
}

}  // namespace win32::detail
