/*
 * Wraps GDI device contexts so that selected objects are always undone. Each TDC has one slot each
 * for pen, brush, font and bitmap, holding what the DC had before the first selection. Classes
 * that own their DC put these objects back, then delete, release or close the DC, and last set the
 * handle to null, which makes the base destructor's own restore do nothing.
 */
#include "platform/owl/dc.h"

#include <cwchar>
#include <vector>

#include "platform/win32/gdisurface.h"
#include "platform/win32/paint.h"

namespace OWL {
namespace {

void Select(HDC dc, HGDIOBJ object, HGDIOBJ& old) {
  HGDIOBJ previous = ::SelectObject(dc, object);
  // Only the first selection fills the slot: with A in the DC, selecting B and then C still leaves
  // A to be restored.
  if (!old) old = previous;
}

void Restore(HDC dc, HGDIOBJ& old) {
  if (old) ::SelectObject(dc, old);
  old = nullptr;
}

}  // namespace

TDC::~TDC() { RestoreObjects(); }

void TDC::SelectObject(const TPen& pen) { Select(handle_, pen.GetHandle(), oldPen_); }
void TDC::SelectObject(const TBrush& brush) { Select(handle_, brush.GetHandle(), oldBrush_); }
void TDC::SelectObject(const TFont& font) { Select(handle_, font.GetHandle(), oldFont_); }
void TDC::SelectObject(const TBitmap& bitmap) { Select(handle_, bitmap.GetHandle(), oldBitmap_); }

void TDC::SelectStockObject(int index) {
  HGDIOBJ stock = GetStockObject(index);
  switch (GetObjectType(stock)) {
    case OBJ_PEN: Select(handle_, stock, oldPen_); break;
    case OBJ_BRUSH: Select(handle_, stock, oldBrush_); break;
    case OBJ_FONT: Select(handle_, stock, oldFont_); break;
    // Other kinds have no slot, so they are selected without being remembered.
    default: ::SelectObject(handle_, stock); break;
  }
}

void TDC::RestorePen() { Restore(handle_, oldPen_); }
void TDC::RestoreBrush() { Restore(handle_, oldBrush_); }
void TDC::RestoreFont() { Restore(handle_, oldFont_); }
void TDC::RestoreBitmap() { Restore(handle_, oldBitmap_); }

void TDC::RestoreObjects() {
  if (!handle_) return;
  RestorePen();
  RestoreBrush();
  RestoreFont();
  RestoreBitmap();
}

bool TDC::PolyPolyline(const TPoint* points, const int* counts, int polylines) {
  if (polylines < 0) return false;
  // The counts are copied because GDI takes them as DWORD, not int.
  std::vector<DWORD> n(counts, counts + polylines);
  return ::PolyPolyline(handle_, points, n.data(), DWORD(polylines));
}

bool TDC::TextOut(int x, int y, const wchar_t* text, int count) {
  if (!text) text = L"";
  if (count < 0) count = int(std::wcslen(text));
  return ::TextOutW(handle_, x, y, text, count);
}

TCreatedDC::TCreatedDC(LPCWSTR driver, LPCWSTR device, LPCWSTR port) {
  SetHDC(CreateDCW(driver, device, port, nullptr));
}

TCreatedDC::~TCreatedDC() {
  // Must happen here, while the DC still exists; the base destructor runs only after it is
  // deleted.
  RestoreObjects();
  if (GetHDC()) DeleteDC(GetHDC());
  SetHDC(nullptr);
}

TMemoryDC::TMemoryDC() { SetHDC(CreateCompatibleDC(nullptr)); }

TMemoryDC::TMemoryDC(const TDC& compatible) { SetHDC(CreateCompatibleDC(compatible)); }

TClientDC::TClientDC(HWND window) : TDC(::GetDC(window)), window_(window) {}

TClientDC::~TClientDC() {
  RestoreObjects();
  if (GetHDC()) ::ReleaseDC(window_, GetHDC());
  SetHDC(nullptr);
}

TEnhMetaFileDC::TEnhMetaFileDC(const TDC& reference, const wchar_t* fileName, const TRect* bounds,
                               const wchar_t* description)
    : TDC(::CreateEnhMetaFileW(reference, fileName, bounds, description)) {}

TEnhMetaFileDC::~TEnhMetaFileDC() {
  // Close returns null if the caller already took the picture, so only an uncollected one is
  // deleted.
  if (HENHMETAFILE picture = Close()) ::DeleteEnhMetaFile(picture);
}

HENHMETAFILE TEnhMetaFileDC::Close() {
  if (closed_ || !GetHDC()) return nullptr;
  closed_ = true;
  // The objects go back before closing, since CloseEnhMetaFile ends the DC's handle.
  RestoreObjects();
  HENHMETAFILE picture = ::CloseEnhMetaFile(GetHDC());
  SetHDC(nullptr);
  return picture;
}

TPrintPreviewDC::TPrintPreviewDC(const TDC& screen, const TDC& printer)
    : TPreviewDCBase(win32::gdi::CreatePreviewDC(screen, printer), printer) {}

TPrintPreviewDC::~TPrintPreviewDC() {
  RestoreObjects();
  if (GetHDC()) ::DeleteDC(GetHDC());
  SetHDC(nullptr);
}

}  // namespace OWL
