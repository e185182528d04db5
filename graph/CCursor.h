// The mark on the data point nearest the mouse. It draws by XOR, so drawing it a
// second time at the same place erases it; the graph keeps the shown flag.
#pragma once

#include "platform/owl/dc.h"
#include "platform/owl/module.h"

namespace GUILib {

class CCursor {
 public:
  virtual ~CCursor() = default;
  virtual void Draw(OWL::TDC& dc) = 0;

  bool IsShown() const { return shown_; }
  void SetShown(bool shown) { shown_ = shown; }
  const OWL::TPoint& GetPoint() const { return point_; }
  void SetPoint(const OWL::TPoint& point) { point_ = point; }

 protected:
  CCursor() = default;

 private:
  bool shown_ = false;
  OWL::TPoint point_;
};

// Bitmap resource of the graph's cursor mark.
inline constexpr int kGraphCursorBitmap = 100;

// A bitmap from the module's resources, inverted onto the DC with its hotspot
// on the point.
class CBitmapCursor : public CCursor {
 public:
  // module: null for the module that holds this code.
  CBitmapCursor(const OWL::TModule* module, int bitmapId, const OWL::TPoint& hotspot);
  void Draw(OWL::TDC& dc) override;

  int GetBitmapId() const { return bitmapId_; }
  const OWL::TPoint& GetHotspot() const { return hotspot_; }

 private:
  const OWL::TModule* module_;
  int bitmapId_;
  OWL::TPoint hotspot_;
};

}  // namespace GUILib
