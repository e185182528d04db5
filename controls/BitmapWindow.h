// A static control that shows a bitmap (owned) on the 3D face colour, the
// colour of the bitmap's top-left pixel drawn transparent.
#pragma once

#include <memory>

#include "platform/owl/controls.h"
#include "platform/owl/gdiobjects.h"

namespace WYKControls {

class BitmapWindow : public OWL::TStatic {
 public:
  // Takes over the bitmap (may be null).
  BitmapWindow(OWL::TWindow* parent, int id, OWL::TBitmap* bitmap);
  ~BitmapWindow() override;

  void SetupWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual void Paint(HDC dc, bool erase, const RECT& painted);
  const RECT& GetImageRect() const { return m_imageRect; }

 private:
  std::unique_ptr<OWL::TBitmap> m_bitmap;
  RECT m_imageRect{0, 0, 0, 0};
};

}  // namespace WYKControls
