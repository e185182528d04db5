// Test hooks of the user's regional settings; never called by module code.
#pragma once

#include <string>

#include "platform/win32/winnls_locale.h"

namespace win32::testhooks {
// The item's value from now on.
void SetUserLocaleInfo(LCTYPE type, const std::wstring& value);
// The item has no value: GetLocaleInfo fails for it.
void RemoveUserLocaleInfo(LCTYPE type);
// A United States English user: "." decimal, "," thousands and list, ":" time,
// "/" date, "AM"/"PM", 12-hour, "h:mm:ss tt", "M/d/yyyy", "dddd, MMMM d, yyyy".
void ResetLocaleInfo();
}  // namespace win32::testhooks
