// DCs over surfaces the platform owns: a window's backing image, a preview
// page. Not for module code.
#pragma once

#include <cairo.h>

#include "platform/win32/wingdi.h"

namespace win32::gdi {

// A DC drawing onto `surface`: device (0, 0) is surface pixel `origin`; with
// `clip` (device pixels) drawing stays inside it. The surface gets a reference.
HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const RECT* clip, int dpi);

// A preview DC: draws onto `drawOn`'s surface while device capabilities and text
// metrics come from `attrib` (a printer DC). Printer pixels are scaled by
// (scaleX, scaleY) onto the surface; by default the ratio of the two DCs' DPI.
HDC CreatePreviewDC(HDC drawOn, HDC attrib, double scaleX = 0, double scaleY = 0);

// A screen-resolution DC over the page of a printer DC whose document has
// started: drawing on it lands on the printed page at the screen's scale, as
// on a print preview of the page. Null without a started document.
HDC CreatePageViewDC(HDC printer);

}  // namespace win32::gdi

namespace win32::gdi {

// A bitmap from packed DIB data (a BITMAPINFOHEADER, its colour table, then the
// pixel rows), as BITMAP resources and the clipboard hold it. Null, with the last
// error set, when the data is truncated or of a format not read (compressed,
// depths other than 1, 4, 8, 24 and 32).
HBITMAP CreateBitmapFromPackedDib(const void* data, size_t size);

}  // namespace win32::gdi
