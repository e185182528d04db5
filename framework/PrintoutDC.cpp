/*
 * Wraps a DC, borrowed or made for a preview, and records its selected pen, brush, font and bitmap
 * on construction. RestoreObjects selects these back, both between pages and on destruction, so
 * one page's selections don't leak into the next.
 */
#include "framework/PrintoutDC.h"

#include "platform/win32/gdisurface.h"  // the preview DC, until the window framework's own

PrintoutDC::PrintoutDC(HDC hdc, bool owned)
    : hdc_(hdc),
      owned_(owned),
      pen_(GetCurrentObject(hdc, OBJ_PEN)),
      brush_(GetCurrentObject(hdc, OBJ_BRUSH)),
      font_(GetCurrentObject(hdc, OBJ_FONT)),
      bitmap_(GetCurrentObject(hdc, OBJ_BITMAP)) {}

PrintoutDC::~PrintoutDC() {
  // Comes before DeleteDC, as it needs a live DC; a borrowed DC thereby goes back to its holder
  // with its first objects.
  RestoreObjects();
  if (owned_) DeleteDC(hdc_);
}

std::unique_ptr<PrintoutDC> PrintoutDC::Borrow(HDC hdc) {
  if (!hdc) return nullptr;
  return std::unique_ptr<PrintoutDC>(new PrintoutDC(hdc, false));
}

std::unique_ptr<PrintoutDC> PrintoutDC::Preview(HDC screen, const PrintoutDC& printer) {
  // Drawing on the printer with the printer's metrics is the printer DC itself.
  if (!screen || screen == printer.GetHDC()) return Borrow(printer.GetHDC());
  HDC hdc = win32::gdi::CreatePreviewDC(screen, printer.GetHDC());
  if (!hdc) return nullptr;
  return std::unique_ptr<PrintoutDC>(new PrintoutDC(hdc, true));
}

void PrintoutDC::RestoreObjects() {
  for (auto [type, original] : {std::pair<UINT, HGDIOBJ>{OBJ_PEN, pen_},
                                {OBJ_BRUSH, brush_},
                                {OBJ_FONT, font_},
                                {OBJ_BITMAP, bitmap_}}) {
    // An object that could not be read at construction is null and is left alone.
    if (original && GetCurrentObject(hdc_, type) != original) SelectObject(hdc_, original);
  }
}
