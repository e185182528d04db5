// Test hooks of the OS version; never called by module code.
#pragma once

#include "platform/win32/types.h"

namespace win32::testhooks {
void SetOsVersion(DWORD major, DWORD minor, DWORD build = 0, WORD servicePack = 0);
void ResetOsVersion();  // 10.0, build 19045
}  // namespace win32::testhooks
