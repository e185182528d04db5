// Writing bitmaps and DC pixels to PNG files, for tests and people to look at.
#include "platform/win32/gdi_internal.h"
#include "platform/win32/testhooks/gdi_hooks.h"

namespace {
bool WriteOpaque(cairo_surface_t* s, const char* path) {
  // RGB24 pixels written as they are; ARGB32 keeps its alpha.
  cairo_surface_flush(s);
  return cairo_surface_write_to_png(s, path) == CAIRO_STATUS_SUCCESS;
}
}  // namespace

bool win32::testhooks::WriteBitmapPng(HBITMAP bitmap, const char* path) {
  auto* b = win32::gdi::AsBitmap(bitmap);
  return b && path && WriteOpaque(b->surface, path);
}

bool win32::testhooks::WriteDcPng(HDC hdc, const char* path) {
  auto* dc = win32::gdi::AsDc(hdc);
  if (!dc || !path) return false;
  cairo_surface_t* s = win32::gdi::RasterSurface(dc);
  return s && WriteOpaque(s, path);
}
