// Theme functions bound late from "uxtheme.dll": each is bound by name on its
// first call and called with the caller's arguments unchanged. A missing library
// or function raises the window framework's OWL::TXInvalidModule.
#pragma once

#include "platform/win32/uxtheme.h"

namespace WYKLinkingUtils {

HTHEME OpenThemeData(HWND window, LPCWSTR classList);
HRESULT CloseThemeData(HTHEME theme);
// Always draws without a clipping rectangle.
HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect);
HRESULT GetThemePartSize(HTHEME theme, HDC dc, int part, int state, const RECT* rect, THEMESIZE kind, SIZE* size);
BOOL IsAppThemed();
HRESULT DrawThemeParentBackground(HWND window, HDC dc, const RECT* rect);
HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags,
                      DWORD flags2, const RECT* rect);
HRESULT GetThemeTextExtent(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags,
                           const RECT* bounding, RECT* extent);
HRESULT GetThemeBackgroundRegion(HTHEME theme, HDC dc, int part, int state, const RECT* rect, HRGN* region);
BOOL IsThemeActive();
HRESULT EnableThemeDialogTexture(HWND window, DWORD flags);

}  // namespace WYKLinkingUtils
