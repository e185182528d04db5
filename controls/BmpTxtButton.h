// The help button of the settings dialog: a glyph button that paints its glyph
// and text itself, with the system "BUTTON" theme where themes are active and
// with classic 3D drawing otherwise, greys a disabled glyph through GDI+, and
// shows its tooltip text in a popup once the mouse has rested on it for 500 ms.
#pragma once

#include <memory>

#include "controls/Popup.h"
#include "platform/owl/glyphbutton.h"
#include "platform/win32/uxtheme.h"

namespace WYKControls {

class TBmpTxtButton : public OWL::TGlyphButton {
 public:
  static constexpr int kControlId = 9;
  static constexpr UINT kHoverTimer = 1;
  static constexpr UINT kHoverInterval = 500;  // ms

  TBmpTxtButton(OWL::TWindow* parent, const WYK::String& popupText);
  ~TBmpTxtButton() override;

  void SetupWindow() override;
  void SetPopupText(const WYK::String& text) { popupText_ = text; }
  const WYK::String& PopupText() const { return popupText_; }

  // Painting overrides.
  void PaintButton(OWL::TDC& dc) override;
  void PaintFrame(OWL::TDC& dc, OWL::TRect& rect) override;  // classic only
  void PaintDefaultRect(OWL::TDC& dc, OWL::TRect& rect) override;  // classic only
  void PaintFace(OWL::TDC& dc, const OWL::TRect& rect) override;
  void PaintFocusRect(OWL::TDC& dc, const OWL::TRect& rect) override;
  void PaintButtonClassic(OWL::TDC& dc, const OWL::TRect& face);

  // For inspection.
  bool Hot() const { return hot_; }
  bool Clicked() const { return clicked_; }
  bool NoTheme() const { return noTheme_; }
  bool PopupShown() const { return popupShown_; }
  WYK::Popup* GetPopup() const { return popup_.get(); }
  UINT Elapsed() const { return elapsed_; }

 protected:
  void EvMouseMove(UINT modKeys, const OWL::TPoint& point) override;
  void EvLButtonDown(UINT modKeys, const OWL::TPoint& point) override;
  void EvLButtonUp(UINT modKeys, const OWL::TPoint& point) override;
  void EvLButtonDblClk(UINT modKeys, const OWL::TPoint& point) override { EvLButtonUp(modKeys, point); }
  void EvRButtonDown(UINT modKeys, const OWL::TPoint& point) override;
  void EvMButtonDown(UINT modKeys, const OWL::TPoint& point) override;
  void EvKeyDown(UINT key, UINT repeatCount, UINT flags) override;
  void EvKeyUp(UINT key, UINT repeatCount, UINT flags) override;
  void EvKillFocus(HWND gained) override;
  void EvEnable(bool enabled) override;
  void EvCancelMode() override;
  void EvMouseLeave() override;
  void EvTimer(UINT_PTR id) override;
  void EvThemeChanged() override;

 private:
  void PaintContents(OWL::TDC& dc, const OWL::TRect& face, bool themed);
  void DrawGlyph(OWL::TDC& dc, int cel, const OWL::TRect& at);
  void StopPopup();
  void EndHover();
  bool Pressed() const { return IsSet(biPushed); }

  HTHEME theme_ = nullptr;
  bool noTheme_ = true;
  bool hot_ = false;
  bool clicked_ = false;
  bool keyboardFocus_ = false;
  bool leaveTracking_ = false;
  const wchar_t* themeClass_ = L"BUTTON";
  WYK::String popupText_;
  std::unique_ptr<WYK::Popup> popup_;
  bool popupShown_ = false;
  UINT_PTR timerId_ = 0;
  UINT elapsed_ = 0;
  UINT popupLimit_ = 5000;  // ms
};

}  // namespace WYKControls
