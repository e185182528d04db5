// The module's message box call.
#pragma once

#include "platform/win32/windef.h"

// MessageBoxExW with the default language; returns the button chosen.
int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style);
