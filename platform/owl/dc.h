// Device contexts of the framework. TDC wraps a DC handle: selecting a pen,
// brush, font or bitmap remembers the DC's first object of that kind, and the
// Restore calls (and the destructor) put it back. TDC over a handle borrows the
// DC; TMemoryDC, TScreenDC and TCreatedDC own theirs.
#pragma once

#include "platform/owl/gdiobjects.h"

namespace OWL {

class TDC {
 public:
  // Borrows the handle: the DC stays when the object goes (its old objects are
  // selected back).
  explicit TDC(HDC handle) : handle_(handle) {}
  TDC(const TDC&) = delete;
  TDC& operator=(const TDC&) = delete;
  virtual ~TDC();

  HDC GetHDC() const { return handle_; }
  operator HDC() const { return handle_; }

  void SelectObject(const TPen& pen);
  void SelectObject(const TBrush& brush);
  void SelectObject(const TFont& font);
  void SelectObject(const TBitmap& bitmap);
  void SelectStockObject(int index);
  void RestorePen();
  void RestoreBrush();
  void RestoreFont();
  void RestoreBitmap();
  void RestoreObjects();

  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(handle_, index); }
  TColor SetTextColor(const TColor& colour) { return ::SetTextColor(handle_, colour.GetValue()); }
  TColor GetTextColor() const { return ::GetTextColor(handle_); }
  TColor SetBkColor(const TColor& colour) { return ::SetBkColor(handle_, colour.GetValue()); }
  TColor GetBkColor() const { return ::GetBkColor(handle_); }
  int SetBkMode(int mode) { return ::SetBkMode(handle_, mode); }
  int GetBkMode() const { return ::GetBkMode(handle_); }
  UINT SetTextAlign(UINT align) { return ::SetTextAlign(handle_, align); }
  UINT GetTextAlign() const { return ::GetTextAlign(handle_); }
  int SetMapMode(int mode) { return ::SetMapMode(handle_, mode); }
  bool DPtoLP(TPoint* points, int count = 1) const { return ::DPtoLP(handle_, points, count); }
  bool LPtoDP(TPoint* points, int count = 1) const { return ::LPtoDP(handle_, points, count); }
  bool LPtoDP(TRect& rect) const { return ::LPtoDP(handle_, reinterpret_cast<POINT*>(&rect), 2); }

  // Device coordinates; SelectClipRgn with no region removes the clip.
  int SelectClipRgn(const TRegion& region) { return ::SelectClipRgn(handle_, region); }
  int RemoveClipRgn() { return ::SelectClipRgn(handle_, nullptr); }

  bool MoveTo(int x, int y) { return ::MoveToEx(handle_, x, y, nullptr); }
  bool MoveTo(const TPoint& p) { return MoveTo(p.x, p.y); }
  bool LineTo(int x, int y) { return ::LineTo(handle_, x, y); }
  bool LineTo(const TPoint& p) { return LineTo(p.x, p.y); }
  bool Polyline(const TPoint* points, int count) { return ::Polyline(handle_, points, count); }
  bool PolyPolyline(const TPoint* points, const int* counts, int polylines);
  bool Ellipse(int l, int t, int r, int b) { return ::Ellipse(handle_, l, t, r, b); }
  bool Ellipse(const TRect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
  bool Rectangle(const TRect& r) { return ::Rectangle(handle_, r.left, r.top, r.right, r.bottom); }
  TColor SetPixel(int x, int y, const TColor& colour) { return ::SetPixel(handle_, x, y, colour.GetValue()); }
  TColor GetPixel(int x, int y) const { return ::GetPixel(handle_, x, y); }
  bool FillRect(const TRect& rect, const TBrush& brush) { return ::FillRect(handle_, &rect, brush) != 0; }
  bool TextOut(int x, int y, const wchar_t* text, int count = -1);
  bool TextOut(const TPoint& p, const wchar_t* text, int count = -1) { return TextOut(p.x, p.y, text, count); }
  // The drawing call's result (the text height, 0 on failure).
  int DrawText(const wchar_t* text, int count, TRect& rect, UINT format) {
    return ::DrawTextW(handle_, text, count, &rect, format);
  }
  bool BitBlt(const TRect& dst, const TDC& src, const TPoint& srcOrigin, DWORD rop = SRCCOPY) {
    return ::BitBlt(handle_, dst.left, dst.top, dst.Width(), dst.Height(), src, srcOrigin.x, srcOrigin.y, rop);
  }

 protected:
  TDC() = default;
  void SetHDC(HDC handle) { handle_ = handle; }

 private:
  HDC handle_ = nullptr;
  HGDIOBJ oldPen_ = nullptr;
  HGDIOBJ oldBrush_ = nullptr;
  HGDIOBJ oldFont_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
};

// A DC the object made and deletes.
class TCreatedDC : public TDC {
 public:
  TCreatedDC(LPCWSTR driver, LPCWSTR device = nullptr, LPCWSTR port = nullptr);
  ~TCreatedDC() override;

 protected:
  TCreatedDC() = default;
};

// An off-screen DC compatible with another one (the screen for null).
class TMemoryDC : public TCreatedDC {
 public:
  TMemoryDC();
  explicit TMemoryDC(const TDC& compatible);
};

// The screen's DC.
class TScreenDC : public TCreatedDC {
 public:
  TScreenDC() : TCreatedDC(L"DISPLAY") {}
};

// The DC of a window's client area (GetDC), released when the object goes.
class TClientDC : public TDC {
 public:
  explicit TClientDC(HWND window);
  ~TClientDC() override;

 private:
  HWND window_;
};

// A recorded vector picture: every drawing call made on the DC is kept, and
// Close hands out the picture. bounds (hundredths of a millimetre, may be null
// for the extent of what was drawn) is the picture's frame; reference gives
// the device resolution the picture is measured in.
class TEnhMetaFileDC : public TDC {
 public:
  TEnhMetaFileDC(const TDC& reference, const wchar_t* fileName, const TRect* bounds, const wchar_t* description);
  // Deletes the picture when it was never closed.
  ~TEnhMetaFileDC() override;
  // Ends the recording: the picture, which the caller owns (null when
  // closed already or when the DC could not be made).
  HENHMETAFILE Close();

 private:
  bool closed_ = false;
};

// The base of preview DCs: draws on one DC while device capabilities and text
// metrics are to be taken from another, the attribute DC (a printer's).
class TPreviewDCBase : public TDC {
 public:
  // Both DCs borrowed.
  TPreviewDCBase(HDC drawOn, HDC attribute) : TDC(drawOn), attribute_(attribute) {}
  HDC GetAttributeHDC() const { return attribute_; }

 private:
  HDC attribute_;
};

// A preview DC over a screen DC for a printer DC: a new DC that draws on the
// screen's surface, scaled from printer units, and answers for the printer.
class TPrintPreviewDC : public TPreviewDCBase {
 public:
  TPrintPreviewDC(const TDC& screen, const TDC& printer);
  ~TPrintPreviewDC() override;
};

}  // namespace OWL
