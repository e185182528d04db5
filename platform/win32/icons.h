// Icons: the system icons and the shell's stock icons (our own small images
// drawn at any size), icons from bitmaps, and drawing them.
#pragma once

#include "platform/win32/errors.h"
#include "platform/win32/resources.h"
#include "platform/win32/wingdi.h"

#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDI_HAND MAKEINTRESOURCEW(32513)
#define IDI_ERROR IDI_HAND
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEW(32515)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ASTERISK MAKEINTRESOURCEW(32516)
#define IDI_INFORMATION IDI_ASTERISK
#define IDI_WINLOGO MAKEINTRESOURCEW(32517)
#define IDI_SHIELD MAKEINTRESOURCEW(32518)

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008

struct ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;   // white = transparent, where the colour bitmap has no alpha
  HBITMAP hbmColor;  // 32-bit: its alpha is used when any pixel has some
};
using PICONINFO = ICONINFO*;

// System icons (null instance and an IDI_ id) are shared: DestroyIcon leaves
// them. Icons of a module come with the resources.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HICON CreateIconIndirect(PICONINFO info);
HICON CopyIcon(HICON icon);
BOOL GetIconInfo(HICON icon, PICONINFO out);  // the caller deletes both bitmaps
BOOL DestroyIcon(HICON icon);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags);
#define LoadIcon LoadIconW

// Shell stock icons.
enum SHSTOCKICONID {
  SIID_DOCNOASSOC = 0,
  SIID_APPLICATION = 2,
  SIID_FOLDER = 3,
  SIID_SHIELD = 77,
  SIID_WARNING = 78,
  SIID_INFO = 79,
  SIID_ERROR = 80,
  SIID_HELP = 94,
};
#define SHGSI_ICONLOCATION 0x00000000
#define SHGSI_ICON 0x00000100
#define SHGSI_SYSICONINDEX 0x00004000
#define SHGSI_LINKOVERLAY 0x00008000
#define SHGSI_SELECTED 0x00010000
#define SHGSI_LARGEICON 0x00000000
#define SHGSI_SMALLICON 0x00000001
#define SHGSI_SHELLICONSIZE 0x00000004

struct SHSTOCKICONINFO {
  DWORD cbSize;
  HICON hIcon;  // with SHGSI_ICON; the caller destroys it
  int iSysImageIndex;
  int iIcon;
  WCHAR szPath[MAX_PATH];
};
HRESULT SHGetStockIconInfo(SHSTOCKICONID id, UINT flags, SHSTOCKICONINFO* out);

namespace win32::gdi {
// The icon's pixels: ARGB32 premultiplied, not a new reference; null for a bad handle.
struct IconPixels {
  void* surface;  // cairo_surface_t*
  int width, height;
};
IconPixels GetIconPixels(HICON icon);
HICON CreateIconFromSurface(void* argbSurface);  // takes a reference
}  // namespace win32::gdi
