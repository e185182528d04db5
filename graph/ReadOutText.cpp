/*
 * Formats a read-out number with its decimals held to 0..9.
 */
#include "graph/ReadOutText.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace GUILib {

std::wstring ReadOutText(const wchar_t* prefix, double value, int decimals, const std::wstring& units) {
  decimals = std::clamp(decimals, 0, 9);
  // At 3 decimals, -0.0004 scales to 0.4, below one half, and becomes plain 0.
  if (std::isfinite(value) && std::fabs(value) * std::pow(10.0, decimals) < 0.5) value = 0;
  wchar_t number[400];
  std::swprintf(number, sizeof number / sizeof number[0], L"%.*f", decimals, value);
  std::wstring text = prefix ? prefix : L"";
  text += number;
  if (!units.empty()) text += L" " + units;
  return text;
}

}  // namespace GUILib
