// Themed gadget window and button gadgets: the button face comes from the
// "BUTTON" theme, the image from an SVG (rendered at the monitor's scale), PNG or
// bitmap resource of the window's module.
#pragma once

#include "controls/GdiPlusBitmap.h"
#include "controls/LowPriorityTimer.h"
#include "platform/owl/gadget.h"
#include "platform/win32/uxtheme.h"

// Command id of the grid's follow-latest button.
#define CM_SHOWLATESTROW 1006

// What a down button is laid over with: a translucent blue.
constexpr Gdiplus::ARGB DownStateFill = 0x14007ED2u;

class UxSizableButtonGadget;

namespace WYKControls {

class UxGadgetWindow : public OWL::TGadgetWindow {
 public:
  explicit UxGadgetWindow(OWL::TWindow* parent = nullptr, int themeKind = 1, OWL::TModule* module = nullptr);
  ~UxGadgetWindow() override;
  static LPCWSTR ClassName() { return L"UxGadgetWindow"; }
  LPCWSTR GetClassName() override { return ClassName(); }
  HTHEME GetTheme() const { return theme_; }
  bool IsTrackingLeave() const { return trackingLeave_; }

  void SetupWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void EvThemeChanged();
  void EvMouseMove(UINT modKeys, const OWL::TPoint& p) override;
  void EvMouseLeave();

 private:
  void OpenTheme();
  void CloseTheme();
  // The button gadget under the mouse while it is still one of this window's.
  UxSizableButtonGadget* Entered() const;
  bool trackingLeave_ = false;
  HTHEME theme_ = nullptr;
  int themeKind_;
  UxSizableButtonGadget* entered_ = nullptr;
};

class UxBorderlessGadgetWindow : public UxGadgetWindow {
 public:
  explicit UxBorderlessGadgetWindow(OWL::TWindow* parent = nullptr, int themeKind = 1,
                                    OWL::TModule* module = nullptr);
  void SetupWindow() override;
};

}  // namespace WYKControls

class UxSizableButtonGadget : public OWL::TButtonTextGadget, public WYK::LowPriorityTimer {
 public:
  enum : UINT { Pressed = 0x1, Hot = 0x2, Disabled = 0x8 };

  UxSizableButtonGadget(int id, UINT glyphResId, TStyle style, TType type, bool enabled, TState state,
                        bool sharedGlyph, int numChars, OWL::TSize imageSize, UINT image1ResId);
  ~UxSizableButtonGadget() override;

  // Takes ownership of the bitmap. Index 0 is the image, 1 the one shown while down.
  virtual void SetImage(int index, Gdiplus::Bitmap* bitmap, OWL::TSize size);
  virtual LPCWSTR GetClassName() const { return L"UxSizableButtonGadget"; }
  virtual void GetImageDesiredSize(OWL::TSize& size);
  virtual void UpdateImageSize();
  virtual void Highlight(HDC dc, const OWL::TRect& rect);

  void GetDesiredSize(OWL::TSize& size) override { GetImageDesiredSize(size); }
  void SetBounds(const OWL::TRect& bounds) override;
  void Paint(HDC dc) override;
  void MouseEnter(UINT modKeys, const OWL::TPoint& p) override;
  void MouseLeave(UINT modKeys, const OWL::TPoint& p) override;
  void LButtonDown(UINT modKeys, const OWL::TPoint& p) override;
  void LButtonUp(UINT modKeys, const OWL::TPoint& p) override;
  void CommandEnable() override;
  void Inserted() override;
  // The theme changed: reopened when the application is themed and a theme is active.
  void ThemeChanged();

  HTHEME GetTheme() const { return theme_; }
  UINT GetStateFlags() const { return flags_; }
  Gdiplus::Bitmap* GetImage(int index) const { return image_[index & 1]; }
  OWL::TSize GetImageSize() const { return imageSize_; }
  OWL::TPoint GetImagePosition() const { return imagePos_; }
  // The monitor's DPI over 96 for the gadget window (1 without one).
  void GetScale(double& x, double& y) const;
  OWL::TSize ScaledImageSize() const;

 protected:
  void EnsureGadgetImages();
  Gdiplus::Bitmap* LoadGadgetImage(UINT id, OWL::TSize configured, double sx, double sy, bool& scalable);
  void DrawImage(HDC dc);
  void OpenTheme(HWND window);
  void CloseTheme();

  HTHEME theme_ = nullptr;
  UINT flags_ = 0;
  int themeKind_ = 1;

 private:
  Gdiplus::Bitmap* image_[2] = {nullptr, nullptr};
  OWL::TSize imageSize_;
  OWL::TSize configuredSize_;
  bool scalable_[2] = {false, false};
  double scaleX_[2] = {0, 0};
  double scaleY_[2] = {0, 0};
  UINT image1Id_;
  bool wantImage1_;
  OWL::TPoint imagePos_;
};

class UxCustomButtonGadget : public UxSizableButtonGadget {
 public:
  UxCustomButtonGadget(UINT glyphResId, OWL::TSize imageSize, UINT image1ResId);
  LPCWSTR GetClassName() const override { return L"UxCustomButtonGadget"; }
  void Highlight(HDC dc, const OWL::TRect& rect) override;
};

class UxSizableButtonGadgetEnabler : public OWL::TCommandEnabler {
 public:
  UxSizableButtonGadgetEnabler(HWND receiver, UxSizableButtonGadget& gadget)
      : TCommandEnabler(UINT(gadget.GetId()), receiver), gadget_(gadget) {}
  void Enable(bool enable = true) override;
  void SetText(LPCWSTR text) override;
  void SetCheck(int check) override;

 private:
  UxSizableButtonGadget& gadget_;
};
