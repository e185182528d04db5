// The field rules the settings pages share.
#include <climits>
#include <cwchar>

#include "windows/SettingsPages.h"

namespace Oxavent {

bool FieldValid(ValidatingEdit& edit) { return edit.IsValidNumber() && edit.IsValid(false); }

void SetIntField(OWL::TEdit& edit, int value) { edit.SetText(std::to_wstring(value)); }

int GetIntField(const OWL::TEdit& edit) {
  std::wstring text = edit.GetText();
  if (text.size() > 29) text.resize(29);
  // wcstoll stops at the first character that is not a digit, so "12abc" gives 12; 3000000000 fits
  // in v and becomes INT_MAX before the narrowing cast.
  long long v = std::wcstoll(text.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return int(v);
}

}  // namespace Oxavent
