// UTF-8 file names and texts to and from wide text, for the stand-ins' own use.
#pragma once

#include <string>

namespace win32::detail {
std::string ToUtf8(const wchar_t* text);
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const char* text);
std::wstring FromUtf8(const std::string& text);
// Lower case of the ASCII letters only, as file names are compared here.
std::wstring AsciiLower(std::wstring text);
}  // namespace win32::detail
