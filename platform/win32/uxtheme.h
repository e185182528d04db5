// The theme API over the built-in flat theme (classes, parts and states in
// platform/win32/themeparts.h). Themes are on by default; tests switch them
// off through platform/win32/testhooks/theme_hooks.h.
#pragma once

#include "platform/win32/errors.h"
#include "platform/win32/themeparts.h"
#include "platform/win32/wingdi.h"

using HTHEME = HANDLE;

enum THEMESIZE { TS_MIN = 0, TS_TRUE = 1, TS_DRAW = 2 };

#define ETDT_DISABLE 0x00000001
#define ETDT_ENABLE 0x00000002
#define ETDT_USETABTEXTURE 0x00000004
#define ETDT_ENABLETAB (ETDT_ENABLE | ETDT_USETABTEXTURE)

// Null when themes are off or no class of the list is known.
HTHEME OpenThemeData(HWND hwnd, LPCWSTR classList);
HRESULT CloseThemeData(HTHEME theme);
HRESULT DrawThemeBackground(HTHEME theme, HDC hdc, int part, int state, const RECT* rc, const RECT* clip);
HRESULT DrawThemeText(HTHEME theme, HDC hdc, int part, int state, LPCWSTR text, int count, DWORD textFlags,
                      DWORD textFlags2, const RECT* rc);
HRESULT GetThemeTextExtent(HTHEME theme, HDC hdc, int part, int state, LPCWSTR text, int count, DWORD textFlags,
                           const RECT* bounding, RECT* out);
HRESULT GetThemePartSize(HTHEME theme, HDC hdc, int part, int state, const RECT* rc, THEMESIZE kind, SIZE* out);
HRESULT GetThemeBackgroundRegion(HTHEME theme, HDC hdc, int part, int state, const RECT* rc, HRGN* out);
HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC hdc, int part, int state, const RECT* bounds, RECT* out);
HRESULT GetThemeColor(HTHEME theme, int part, int state, int prop, COLORREF* out);
// Fills with the dialog face colour: the flat theme's parents are plain dialogs.
HRESULT DrawThemeParentBackground(HWND hwnd, HDC hdc, const RECT* rc);
HRESULT EnableThemeDialogTexture(HWND hwnd, DWORD flags);
BOOL IsThemeDialogTextureEnabled(HWND hwnd);
HRESULT SetWindowTheme(HWND hwnd, LPCWSTR subAppName, LPCWSTR subIdList);
BOOL IsThemePartDefined(HTHEME theme, int part, int state);
BOOL IsAppThemed();
BOOL IsThemeActive();
