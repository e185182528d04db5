/*
 * Reads cell text as a strict 32-bit integer and keeps a choice cell's number and text in step.
 */
#include "tableview/GridCellData.h"

#include <cstdint>
#include <string>

namespace TVF_Grid {

int ParseCellNumber(const wchar_t* text) {
  if (!text) return kCellNotANumber;
  const wchar_t* p = text;
  while (*p == L' ' || *p == L'\t') ++p;
  bool negative = false;
  if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
  if (*p < L'0' || *p > L'9') return kCellNotANumber;
  std::int64_t value = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p) {
    value = value * 10 + (*p - L'0');
    // Checked after every digit, so the 64-bit value can't overflow. 2147483648 still passes
    // because a minus sign makes it INT32_MIN; without one the range check below rejects it.
    if (value > std::int64_t(INT32_MAX) + 1) return kCellNotANumber;
  }
  while (*p == L' ' || *p == L'\t') ++p;
  if (*p) return kCellNotANumber;
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return kCellNotANumber;
  return int(value);
}

void TVF_CellUint32Data::SetText(const WYK::String& text) { SetValue(ParseCellNumber(text.CStr())); }

// The text is rebuilt from the number, so " +07" reads back as "7".
void TVF_CellUint32Data::SetValue(int value) {
  value_ = value;
  text_ = WYK::String(std::to_wstring(value));
}

}  // namespace TVF_Grid
