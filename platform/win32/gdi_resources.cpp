// Bitmaps and images from module resources.
#include <cstring>

#include "platform/win32/errors.h"
#include "platform/win32/gdi_internal.h"
#include "platform/win32/gdisurface.h"
#include "platform/win32/icons.h"
#include "platform/win32/resources.h"

// Loads bitmaps from module resources and hands them out at their own size or scaled, and redraws
// system icons at a requested size. LoadImageW gets its bitmap through LoadBitmapW, then replaces
// it with a stretched copy if the size differs. Temporary DCs and intermediate bitmaps are
// released along the way, so the caller receives a single handle.
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  if (!name) return nullptr;
  HRSRC res = FindResourceW(reinterpret_cast<HMODULE>(instance), name, RT_BITMAP);
  if (!res) return nullptr;
  HGLOBAL g = LoadResource(reinterpret_cast<HMODULE>(instance), res);
  const auto* data = static_cast<const BYTE*>(LockResource(g));
  DWORD size = SizeofResource(reinterpret_cast<HMODULE>(instance), res);
  if (!data) return nullptr;
  // The resource is a packed DIB; a whole BMP file is taken too.
  if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
    // A BMP file is a 14-byte file header followed by the packed DIB. The size test comes first so
    // that a short resource is not read past its end.
    data += 14;
    size -= 14;
  }
  return win32::gdi::CreateBitmapFromPackedDib(data, size);
}

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  if (flags & LR_LOADFROMFILE) {
    SetLastError(ERROR_FILE_NOT_FOUND);  // images come from resources only
    return nullptr;
  }
  if (type == IMAGE_ICON && !instance) {
    HICON system = LoadIconW(nullptr, name);
    if (!system || (cx == 0 && cy == 0)) return system;
    // Another size: a private copy drawn at that size.
    HDC mem = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    // The negative height makes the rows run from the top down.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, color);
    DrawIconEx(mem, 0, 0, system, cx, cy, 0, nullptr, DI_NORMAL);
    // The bitmap is taken out of the DC before it is used for the icon and deleted, as GDI expects
    // of selected objects.
    SelectObject(mem, old);
    DeleteDC(mem);
    ICONINFO ii{TRUE, 0, 0, nullptr, color};
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(color);
    return icon;
  }
  if (type != IMAGE_BITMAP) return nullptr;  // module icons and cursors come later
  HBITMAP b = LoadBitmapW(instance, name);
  // Unless both sizes are positive, the bitmap is returned at its own size.
  if (!b || cx <= 0 || cy <= 0) return b;
  BITMAP bm{};
  GetObjectW(b, sizeof bm, &bm);
  if (bm.bmWidth == cx && bm.bmHeight == cy) return b;
  HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
  // A new memory DC holds a monochrome bitmap in GDI, so the compatible bitmap is made from the
  // display to get colour.
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP scaled = CreateCompatibleBitmap(screen, cx, cy);
  DeleteDC(screen);
  HGDIOBJ os = SelectObject(src, b), od = SelectObject(dst, scaled);
  SetStretchBltMode(dst, HALFTONE);
  StretchBlt(dst, 0, 0, cx, cy, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  SelectObject(src, os);
  SelectObject(dst, od);
  DeleteDC(src);
  DeleteDC(dst);
  DeleteObject(b);
  return scaled;
}
