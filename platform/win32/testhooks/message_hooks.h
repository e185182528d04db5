// Test hooks of the system message texts; never called by module code.
#pragma once

#include <string>

#include "platform/win32/types.h"

namespace win32::testhooks {
// Gives code a system text of its own (in place of the table's); empty text
// included, so the edge cases of callers can be met.
void SetSystemMessage(DWORD code, const std::wstring& text);
void ResetSystemMessages();
}  // namespace win32::testhooks
