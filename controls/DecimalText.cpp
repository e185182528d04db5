#include "controls/DecimalText.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

#include "foundation/LocaleInfo.h"

namespace WYKControls {

namespace {

locale_t ClassicNumbers() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

}  // namespace

wchar_t DecimalChar() {
  const wchar_t c = LocaleInfo::Get().decimalSeparator[0];
  return c ? c : L'.';
}

double ParseDecimal(const std::wstring& text, wchar_t decimal, std::size_t* used) {
  // One narrow character per wide one: the user's decimal character becomes
  // ".", and anything a number can't hold (a "." that is not the user's, any
  // character outside ASCII) one that ends it.
  std::string narrow;
  narrow.reserve(text.size());
  for (wchar_t c : text) {
    if (c == decimal) narrow += '.';
    else if (c == L'.' || c == 0 || c > 0x7F) narrow += '#';
    else narrow += static_cast<char>(c);
  }
  char* end = nullptr;
  const double value = strtod_l(narrow.c_str(), &end, ClassicNumbers());
  if (used) *used = static_cast<std::size_t>(end - narrow.c_str());
  return value;
}

std::wstring WithDecimal(std::wstring classic, wchar_t decimal) {
  for (wchar_t& c : classic)
    if (c == L'.') c = decimal;
  return classic;
}

}  // namespace WYKControls
