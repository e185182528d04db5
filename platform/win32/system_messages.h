// The system's message texts (used by FormatMessageW).
#pragma once

#include <optional>
#include <string>

#include "platform/win32/types.h"

namespace win32::detail {
// The text of a Win32 error number or HRESULT, ending in CR LF.
std::optional<std::wstring> SystemMessage(DWORD code);
}
