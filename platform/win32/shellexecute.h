// Opening a document or address through the shell. The stand-in records the
// request and starts nothing.
#pragma once

#include "platform/win32/windef.h"

HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show);
