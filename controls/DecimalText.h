// Floating-point numbers as the validating edits write and read them: with one
// decimal character, the user's (from the locale record), whatever numeric
// locale the run-time library is in.
#pragma once

#include <cstddef>
#include <string>

namespace WYKControls {

// The first character of the user's decimal separator ("." without one).
wchar_t DecimalChar();

// The text's leading floating-point number as wcstod reads it (leading white
// space skipped), with `decimal` as the only decimal character. *used, when
// given, is the number of characters read: 0 when no number begins the text.
double ParseDecimal(const std::wstring& text, wchar_t decimal, std::size_t* used = nullptr);

// A number written in the classic locale, its "." replaced by `decimal`.
std::wstring WithDecimal(std::wstring classic, wchar_t decimal);

}  // namespace WYKControls
