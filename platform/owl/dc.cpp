#include "platform/owl/dc.h"

#include <cwchar>
#include <vector>

namespace OWL {
namespace {

void Select(HDC dc, HGDIOBJ object, HGDIOBJ& old) {
  HGDIOBJ previous = ::SelectObject(dc, object);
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
  RestoreObjects();
  if (GetHDC()) DeleteDC(GetHDC());
  SetHDC(nullptr);
}

TMemoryDC::TMemoryDC() { SetHDC(CreateCompatibleDC(nullptr)); }

TMemoryDC::TMemoryDC(const TDC& compatible) { SetHDC(CreateCompatibleDC(compatible)); }

}  // namespace OWL
