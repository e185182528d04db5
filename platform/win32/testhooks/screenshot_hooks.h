// Pictures of windows: what a window shows, frame and children included, after
// everything due has been painted. The host program writes windows to files with
// these too; module code never calls them.
#pragma once

#include "platform/win32/windef.h"

namespace win32::testhooks {
// A visible window comes from its top-level window's backing image; a hidden one
// is drawn through WM_PRINT.
bool WriteWindowPng(HWND window, const char* path);
// A pixel of the window's client area (client coordinates); CLR_INVALID outside.
COLORREF WindowPixel(HWND window, int x, int y);
}  // namespace win32::testhooks
