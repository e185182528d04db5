// TGlyphButton: a push button bound to a dialog control that paints itself: a
// glyph (up, pressed and disabled pictures kept in a cel array) beside its
// text. Painting goes through virtual steps (frame, default rectangle, face,
// focus rectangle) and every message it answers through a virtual handler, so
// that a derived button can change either. A click notifies the parent with
// WM_COMMAND and BN_CLICKED.
#pragma once

#include <memory>

#include "platform/owl/celarray.h"
#include "platform/owl/controls.h"

namespace OWL {

class TGlyphButton : public TButton {
 public:
  enum TGlyphType { gtUp, gtDown, gtDisabled };
  // State bits.
  static constexpr UINT biPushed = 0x1;
  static constexpr UINT biFocus = 0x2;  // also while the mouse is over the button
  static constexpr UINT biDefault = 0x4;
  static constexpr UINT biDisabled = 0x8;
  static constexpr UINT biShowText = 0x10;
  static constexpr UINT biShowGlyph = 0x20;
  static constexpr UINT biDownGlyph = 0x100;
  static constexpr UINT biDisabledGlyph = 0x200;

  // kind: the framework's button kind (kept; 16 is a custom button).
  TGlyphButton(TWindow* parent, int id, int kind = 16, TModule* module = nullptr);
  ~TGlyphButton() override;

  // Takes over the bitmap as the glyph of that state.
  void SetGlyph(TBitmap* bitmap, TGlyphType type = gtUp);
  // A bitmap resource of the module as the glyph of that state.
  void SetGlyph(const TModule& module, int resourceId, TGlyphType type = gtUp);
  UINT GetState() const { return state_; }
  bool IsSet(UINT bits) const { return (state_ & bits) != 0; }
  void Set(UINT bits, bool on);
  int GetKind() const { return kind_; }
  TCelArray* GetCelArray() const { return celArray_.get(); }
  void Repaint();

  void SetupWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Painting steps, in the order PaintButton runs them.
  virtual void PaintButton(TDC& dc);
  virtual void PaintFrame(TDC& dc, TRect& rect);
  virtual void PaintDefaultRect(TDC& dc, TRect& rect);
  virtual void PaintFace(TDC& dc, const TRect& rect);
  virtual void PaintFocusRect(TDC& dc, const TRect& rect);
  // Places text and glyph in the face: the glyph on the left and the text after
  // it, both centred vertically; either alone is centred.
  virtual void LayoutTextGlyph(const TRect& face, TRect& text, TRect& glyph);
  // Cel 0 the up glyph, 1 the pressed one, 2 the disabled one (the up glyph
  // where one is missing).
  virtual void BuildCelArray();

 protected:
  virtual void EvPaint();
  virtual void EvMouseMove(UINT modKeys, const TPoint& point);
  virtual void EvLButtonDown(UINT modKeys, const TPoint& point);
  virtual void EvLButtonUp(UINT modKeys, const TPoint& point);
  virtual void EvLButtonDblClk(UINT modKeys, const TPoint& point);
  virtual void EvRButtonDown(UINT modKeys, const TPoint& point);
  virtual void EvMButtonDown(UINT modKeys, const TPoint& point);
  virtual void EvKeyDown(UINT key, UINT repeatCount, UINT flags);
  virtual void EvKeyUp(UINT key, UINT repeatCount, UINT flags);
  virtual void EvSetFocus(HWND lost);
  virtual void EvKillFocus(HWND gained);
  virtual void EvEnable(bool enabled);
  virtual void EvCancelMode();
  virtual void EvMouseLeave();
  virtual void EvTimer(UINT_PTR id);
  virtual void EvThemeChanged();
  virtual void BmSetState(bool pushed);
  // WM_COMMAND with BN_CLICKED to the parent.
  void NotifyClicked();
  bool InClient(const TPoint& point) const;

 private:
  int kind_;
  UINT state_ = biShowText;
  std::unique_ptr<TBitmap> up_, down_, disabled_;
  std::unique_ptr<TCelArray> celArray_;
  bool celsDirty_ = true;
};

}  // namespace OWL
