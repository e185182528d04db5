// GDI objects of the framework: each owns its handle and deletes it when it
// goes, unless it was made over a handle it does not own. Select them into a
// TDC, which puts the old objects back before an object goes.
#pragma once

#include "platform/owl/color.h"
#include "platform/owl/geometry.h"
#include "platform/owl/module.h"
#include "platform/win32/wingdi.h"

namespace OWL {

class TGdiObject {
 public:
  TGdiObject(const TGdiObject&) = delete;
  TGdiObject& operator=(const TGdiObject&) = delete;
  virtual ~TGdiObject();

  HGDIOBJ GetHandle() const { return handle_; }
  bool IsValid() const { return handle_ != nullptr; }

 protected:
  TGdiObject() = default;
  TGdiObject(HGDIOBJ handle, bool owned) : handle_(handle), owned_(owned) {}
  void Set(HGDIOBJ handle, bool owned) {
    handle_ = handle;
    owned_ = owned;
  }

 private:
  HGDIOBJ handle_ = nullptr;
  bool owned_ = true;
};

class TPen : public TGdiObject {
 public:
  TPen(const TColor& colour, int width = 1, int style = PS_SOLID);
  explicit TPen(const LOGPEN& logPen);
  // Over a pen someone else owns.
  explicit TPen(HPEN handle) : TGdiObject(handle, false) {}
  operator HPEN() const { return static_cast<HPEN>(GetHandle()); }
};

class TBrush : public TGdiObject {
 public:
  explicit TBrush(const TColor& colour);
  explicit TBrush(HBRUSH handle) : TGdiObject(handle, false) {}
  operator HBRUSH() const { return static_cast<HBRUSH>(GetHandle()); }
};

class TFont : public TGdiObject {
 public:
  explicit TFont(const LOGFONTW& logFont);
  explicit TFont(HFONT handle) : TGdiObject(handle, false) {}
  operator HFONT() const { return static_cast<HFONT>(GetHandle()); }
  LOGFONTW GetLogFont() const;
};

class TBitmap : public TGdiObject {
 public:
  // A bitmap resource of the module (or of the running executable for null);
  // invalid (IsValid false) when the module has no such bitmap.
  TBitmap(HINSTANCE instance, LPCWSTR resourceId);
  TBitmap(const TModule& module, LPCWSTR resourceId) : TBitmap(module.GetHandle(), resourceId) {}
  // A bitmap compatible with the device context, for drawing off-screen.
  TBitmap(HDC compatible, int width, int height);
  // Takes over a bitmap when owned, else borrows it.
  TBitmap(HBITMAP handle, bool owned) : TGdiObject(handle, owned) {}
  operator HBITMAP() const { return static_cast<HBITMAP>(GetHandle()); }
  int Width() const;
  int Height() const;
  TSize Size() const { return TSize(Width(), Height()); }
};

class TRegion : public TGdiObject {
 public:
  explicit TRegion(const TRect& rect);
  operator HRGN() const { return static_cast<HRGN>(GetHandle()); }
};

}  // namespace OWL
