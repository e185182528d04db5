/*
 * Draws buttons with a themed face and a resource image, and hosts them in a window that tracks
 * the mouse for them. The window opens its theme and lays out once it has a handle, then sends
 * enter and leave to one hot button at a time. A button loads its images when it is measured or
 * drawn, and reloads scalable ones when the monitor's scale changes. Its mouse handlers only set
 * flags and invalidate; Paint turns the flags into a face and puts the image on top. The enabler
 * carries command state into the button.
 */
#include "controls/UxGadgets.h"

#include <cmath>

#include "controls/GdiplusStarter.h"
#include "controls/OSInfo.h"
#include "foundation/MonitorDpi.h"
#include "foundation/ThemeFunctions.h"
#include "platform/owl/application.h"
#include "platform/win32/themeparts.h"
#include "platform/win32/windows.h"

using OWL::TPoint;
using OWL::TRect;
using OWL::TSize;

namespace WYKControls {

UxGadgetWindow::UxGadgetWindow(OWL::TWindow* parent, int themeKind, OWL::TModule* module)
    : TGadgetWindow(parent, module), themeKind_(themeKind) {}

UxGadgetWindow::~UxGadgetWindow() {
  Destroy();
  CloseTheme();
}

// Leaves theme_ null on a system without visual styles or before the window has a handle.
void UxGadgetWindow::OpenTheme() {
  if (!OSSupportsThemes() || !GetHandle()) return;
  theme_ = WYKLinkingUtils::OpenThemeData(GetHandle(), themeKind_ == 1 ? L"BUTTON" : L"TOOLBAR");
}

void UxGadgetWindow::CloseTheme() {
  if (theme_) WYKLinkingUtils::CloseThemeData(theme_);
  // Clearing the handle makes a second call harmless, and the destructor and EvThemeChanged rely
  // on that.
  theme_ = nullptr;
}

void UxGadgetWindow::SetupWindow() {
  TGadgetWindow::SetupWindow();
  OpenTheme();
  // The order matters: the base setup comes first, Inserted then lets each button open its theme
  // on the finished window, and the layout comes last because images load only when the window has
  // a handle.
  for (OWL::TGadget* g : Gadgets()) g->Inserted();
  LayoutSession();
}

void UxGadgetWindow::EvThemeChanged() {
  CloseTheme();
  OpenTheme();
  for (OWL::TGadget* g : Gadgets())
    if (auto* b = dynamic_cast<UxSizableButtonGadget*>(g)) b->ThemeChanged();
  LayoutSession();
}

// Compares the stored pointer with the current gadgets before anyone uses it, so a button removed
// while hot yields null instead of a dangling pointer.
UxSizableButtonGadget* UxGadgetWindow::Entered() const {
  if (!entered_) return nullptr;
  for (OWL::TGadget* g : Gadgets())
    if (g == entered_) return entered_;
  return nullptr;
}

void UxGadgetWindow::EvMouseMove(UINT modKeys, const TPoint& p) {
  if (!trackingLeave_) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = GetHandle();
    // Windows drops a TME_LEAVE request once it has sent WM_MOUSELEAVE. The flag therefore means a
    // request is pending, and EvMouseLeave clears it so that the next move asks again.
    trackingLeave_ = TrackMouseEvent(&track) != FALSE;
    if (trackingLeave_) InvalidateRect(GetHandle(), nullptr, TRUE);
  }
  // The hot gadget follows the mouse, also after it came in over a margin.
  if (trackingLeave_) {
    auto* under = dynamic_cast<UxSizableButtonGadget*>(GadgetFromPoint(p));
    UxSizableButtonGadget* before = Entered();
    if (under != before) {
      // Positions go out relative to each button: a mouse at (50, 10) over a button at (40, 4) is
      // reported as (10, 6). Either side can be null, when the mouse comes from or goes to a
      // margin or another kind of gadget.
      entered_ = under;
      if (before) before->MouseLeave(modKeys, TPoint(p.x - before->GetBounds().left, p.y - before->GetBounds().top));
      if (under) under->MouseEnter(modKeys, TPoint(p.x - under->GetBounds().left, p.y - under->GetBounds().top));
    }
  }
  TGadgetWindow::EvMouseMove(modKeys, p);
}

void UxGadgetWindow::EvMouseLeave() {
  if (UxSizableButtonGadget* g = Entered()) g->MouseLeave(0, TPoint());
  entered_ = nullptr;
  trackingLeave_ = false;
}

LRESULT UxGadgetWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_THEMECHANGED:
      EvThemeChanged();
      return 0;
    case WM_MOUSELEAVE:
      EvMouseLeave();
      return 0;
    default:
      return TGadgetWindow::WindowProc(message, wParam, lParam);
  }
}

UxBorderlessGadgetWindow::UxBorderlessGadgetWindow(OWL::TWindow* parent, int themeKind, OWL::TModule* module)
    : UxGadgetWindow(parent, themeKind, module) {
  Attr.Style = (Attr.Style & ~DWORD(WS_BORDER)) | WS_CHILD;
}

void UxBorderlessGadgetWindow::SetupWindow() {
  UxGadgetWindow::SetupWindow();
  FlatStyle = true;
}

}  // namespace WYKControls

UxSizableButtonGadget::UxSizableButtonGadget(int id, UINT glyphResId, TStyle style, TType type, bool enabled,
                                             TState state, bool sharedGlyph, int numChars, TSize imageSize,
                                             UINT image1ResId)
    : TButtonTextGadget(id, glyphResId, style, type, enabled, state, sharedGlyph, numChars),
      LowPriorityTimer(0),
      configuredSize_(imageSize),
      image1Id_(image1ResId),
      wantImage1_(image1ResId != 0) {
  GdiplusStarter::Ensure();
  // The button has no window of its own yet, so the main window serves to open the theme. If that
  // is not possible, Inserted opens it later.
  if (OSSupportsThemes()) {
    OWL::TApplication* app = OWL::GetApplicationObject();
    if (app && app->GetMainWindow() && app->GetMainWindow()->GetHandle()) OpenTheme(app->GetMainWindow()->GetHandle());
  }
  UpdateImageSize();
}

UxSizableButtonGadget::~UxSizableButtonGadget() {
  delete image_[0];
  delete image_[1];
  CloseTheme();
}

void UxSizableButtonGadget::OpenTheme(HWND window) {
  CloseTheme();
  theme_ = WYKLinkingUtils::OpenThemeData(window, themeKind_ == 1 ? L"BUTTON" : L"TOOLBAR");
}

void UxSizableButtonGadget::CloseTheme() {
  if (theme_) WYKLinkingUtils::CloseThemeData(theme_);
  theme_ = nullptr;
}

// The old handle is closed in any case. When theming is off, theme_ stays null and Paint draws the
// classic border instead.
void UxSizableButtonGadget::ThemeChanged() {
  CloseTheme();
  OWL::TGadgetWindow* w = GetGadgetWindow();
  if (w && w->GetHandle() && WYKLinkingUtils::IsAppThemed() && WYKLinkingUtils::IsThemeActive())
    OpenTheme(w->GetHandle());
}

void UxSizableButtonGadget::Inserted() {
  OWL::TGadgetWindow* w = GetGadgetWindow();
  if (!theme_ && w && w->GetHandle() && OSSupportsThemes()) OpenTheme(w->GetHandle());
}

// A width or height below 1 stands for the bitmap's own size. A null bitmap for index 0 empties
// the slot, and the next EnsureGadgetImages fills it from the resource again.
void UxSizableButtonGadget::SetImage(int index, Gdiplus::Bitmap* bitmap, TSize size) {
  if (index == 0) {
    delete image_[0];
    image_[0] = bitmap;
    // An image handed in belongs to no scale, so a change of scale must not replace it with the
    // resource.
    scalable_[0] = false;
    scaleX_[0] = scaleY_[0] = 0;
    const TSize old = imageSize_;
    if (size.cx < 1 || size.cy < 1)
      imageSize_ = bitmap ? TSize(int(bitmap->GetWidth()), int(bitmap->GetHeight())) : TSize();
    else
      imageSize_ = size;
    OWL::TGadgetWindow* w = GetGadgetWindow();
    if (!w || !w->GetHandle()) return;
    // A new size moves the centred image, so its position is computed again and the whole button
    // repainted; with the same size, drawing the image directly is enough.
    if (!(old == imageSize_)) {
      SetBounds(GetBounds());
      Invalidate();
      return;
    }
  } else {
    delete image_[1];
    image_[1] = bitmap;
  }
  OWL::TGadgetWindow* w = GetGadgetWindow();
  if (!w || !w->GetHandle()) return;
  HDC dc = GetDC(w->GetHandle());
  if (!dc) return;
  DrawImage(dc);
  ReleaseDC(w->GetHandle(), dc);
}

void UxSizableButtonGadget::UpdateImageSize() {
  if (image_[0]) imageSize_ = TSize(int(image_[0]->GetWidth()), int(image_[0]->GetHeight()));
}

void UxSizableButtonGadget::GetScale(double& x, double& y) const {
  x = y = 1.0;
  OWL::TGadgetWindow* w = GetGadgetWindow();
  if (!w || !w->GetHandle()) return;
  // The horizontal DPI is in the low 32 bits and the vertical in the high ones. 144 gives a scale
  // of 1.5, and a zero half leaves that scale at 1.
  ULONGLONG dpi = GetMonitorDpi(w->GetHandle());
  const auto dpiX = ULONG(dpi & 0xFFFFFFFFu), dpiY = ULONG(dpi >> 32);
  if (dpiX) x = dpiX / 96.0;
  if (dpiY) y = dpiY / 96.0;
}

TSize UxSizableButtonGadget::ScaledImageSize() const {
  double x, y;
  GetScale(x, y);
  // Halves round away from zero: 15 at a scale of 1.5 is 22.5 and becomes 23.
  return TSize(int(std::lround(x * imageSize_.cx)), int(std::lround(y * imageSize_.cy)));
}

// Tries SVG, then PNG, then a plain bitmap resource, and returns the first that loads or null. The
// caller owns the result. SVG needs a configured size, as it is rendered straight to the scaled
// pixels; scalable tells the caller that the image fits this scale only.
Gdiplus::Bitmap* UxSizableButtonGadget::LoadGadgetImage(UINT id, TSize configured, double sx, double sy,
                                                        bool& scalable) {
  scalable = false;
  OWL::TGadgetWindow* w = GetGadgetWindow();
  HINSTANCE instance = w && w->GetModule() ? w->GetModule()->GetHandle() : nullptr;
  if (configured.cx > 0 && configured.cy > 0) {
    const SIZE pixels{LONG(std::lround(sx * configured.cx)), LONG(std::lround(sy * configured.cy))};
    if (pixels.cx > 0 && pixels.cy > 0) {
      TGdiPlusBitmapSVGResource svg;
      if (svg.LoadFromResource(id, pixels, instance)) {
        scalable = true;
        return svg.Release();
      }
    }
  }
  TGdiPlusBitmapResource png;
  if (png.LoadFromResource(id, L"PNG", instance)) {
    const INT width = INT(png.Get()->GetWidth()), height = INT(png.Get()->GetHeight());
    // The copy stands apart from the PNG loader, which goes away on return, and its pixel format
    // makes DrawImage skip the glyph colour remap.
    auto* copy = new Gdiplus::Bitmap(width, height, Gdiplus::PixelFormat32bppPARGB);
    {
      Gdiplus::Graphics g(copy);
      g.DrawImage(png.Get(), 0, 0, width, height);
    }
    return copy;
  }
  Gdiplus::Bitmap* bitmap = Gdiplus::Bitmap::FromResource(instance, MAKEINTRESOURCEW(id));
  // GDI+ can return an object for a failed load, so the status decides, and a failed object must
  // be deleted.
  if (bitmap && bitmap->GetLastStatus() == Gdiplus::Ok) return bitmap;
  delete bitmap;
  return nullptr;
}

// Does nothing without a window handle, because scale and module come from the window. When
// loading fails, the image already held stays in use.
void UxSizableButtonGadget::EnsureGadgetImages() {
  if (!GetGadgetWindow() || !GetGadgetWindow()->GetHandle()) return;
  double sx, sy;
  GetScale(sx, sy);
  // Only an image rendered for a scale can become stale: one made at 1 is rendered again at 1.5,
  // while PNG and bitmap images are stretched when drawn.
  const bool stale0 = scalable_[0] && (scaleX_[0] != sx || scaleY_[0] != sy);
  if (!image_[0] || stale0) {
    bool scalable = false;
    if (Gdiplus::Bitmap* b = LoadGadgetImage(GetGlyphResId(), configuredSize_, sx, sy, scalable)) {
      delete image_[0];
      image_[0] = b;
      scalable_[0] = scalable;
      if (scalable) {
        // This is the unscaled size, since ScaledImageSize multiplies it. A configured 16 at 1.5
        // has a bitmap of 24 pixels, but 16 is stored; storing 24 would draw it at 36.
        imageSize_ = configuredSize_;
        scaleX_[0] = sx;
        scaleY_[0] = sy;
      } else {
        scaleX_[0] = scaleY_[0] = 0;
        imageSize_ = TSize(int(b->GetWidth()), int(b->GetHeight()));
      }
    }
  }
  if (wantImage1_) {
    const bool stale1 = scalable_[1] && (scaleX_[1] != sx || scaleY_[1] != sy);
    if (!image_[1] || stale1) {
      bool scalable = false;
      if (Gdiplus::Bitmap* b = LoadGadgetImage(image1Id_, configuredSize_, sx, sy, scalable)) {
        delete image_[1];
        image_[1] = b;
        scalable_[1] = scalable;
        scaleX_[1] = scalable ? sx : 0;
        scaleY_[1] = scalable ? sy : 0;
      }
    }
  }
}

// A hidden button asks for no space. The image adds to the base size only in the directions that
// shrink to fit; otherwise the size is the base class's alone.
void UxSizableButtonGadget::GetImageDesiredSize(TSize& size) {
  if (!IsVisible()) {
    size = TSize();
    return;
  }
  EnsureGadgetImages();
  TButtonTextGadget::GetDesiredSize(size);
  if (!image_[0]) return;
  const TSize scaled = ScaledImageSize();
  if (GetShrinkWrapWidth()) size.cx += scaled.cx;
  if (GetShrinkWrapHeight()) size.cy += scaled.cy;
}

void UxSizableButtonGadget::SetBounds(const TRect& bounds) {
  TButtonTextGadget::SetBounds(bounds);
  TRect inner;
  GetInnerRect(inner);
  const TSize scaled = ScaledImageSize();
  // Centres the scaled image: an inner width of 40 and an image of 24 leave 8 pixels on each side.
  // An image larger than the inner area gets a negative offset, and DrawImage limits it to the
  // bounds.
  imagePos_ = TPoint(inner.left + (inner.Width() - scaled.cx) / 2, inner.top + (inner.Height() - scaled.cy) / 2);
}

void UxSizableButtonGadget::Highlight(HDC dc, const TRect& rect) {
  if (!theme_) return;
  int state = PBS_NORMAL;
  // Disabled wins over pressed, and pressed over hot, so a disabled button under the mouse does
  // not light up.
  if (!GetEnabled()) state = PBS_DISABLED;
  else if (GetButtonState() == Down || (flags_ & Pressed)) state = PBS_PRESSED;
  else if (flags_ & Hot) state = PBS_HOT;
  WYKLinkingUtils::DrawThemeBackground(theme_, dc, BP_PUSHBUTTON, state, &rect);
}

void UxSizableButtonGadget::DrawImage(HDC dc) {
  EnsureGadgetImages();
  if (!image_[0]) return;
  const bool down = GetButtonState() == Down;
  Gdiplus::Bitmap* image = image_[1] && down ? image_[1] : image_[0];
  // The whole image is drawn into this rectangle, so one that exceeds the bounds is squeezed, not
  // cropped.
  TRect dest = TRect(imagePos_, ScaledImageSize()) & GetBounds();
  if (dest.IsEmpty()) return;
  if (down) dest.Offset(1, 1);
  // One pixel is left free on each side, so a 24-pixel square is drawn as 22; the check below
  // catches rectangles this leaves with nothing.
  const Gdiplus::Rect to(dest.left + 1, dest.top + 1, dest.Width() - 2, dest.Height() - 2);
  if (to.Width <= 0 || to.Height <= 0) return;
  Gdiplus::Graphics g(dc);
  if (!GetEnabled()) {
    GreyOutImageAttributes(g, image, to);
    return;
  }
  Gdiplus::ImageAttributes attributes;
  if (image->GetPixelFormat() != Gdiplus::PixelFormat32bppPARGB) SetClassicGlyphRemap(attributes);
  g.DrawImage(image, to, 0, 0, INT(image->GetWidth()), INT(image->GetHeight()), Gdiplus::UnitPixel, &attributes);
}

void UxSizableButtonGadget::Paint(HDC dc) {
  if (!IsVisible()) return;
  const TRect b = GetBounds();
  if (b.IsEmpty()) return;
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP canvas = CreateCompatibleBitmap(dc, b.Width(), b.Height());
  HGDIOBJ old = SelectObject(mem, canvas);
  // Starts from what is already on screen, so that the parts the theme or the image leave
  // transparent show the window's background.
  BitBlt(mem, 0, 0, b.Width(), b.Height(), dc, b.left, b.top, SRCCOPY);
  // Shifts the origin so that the drawing code can keep using window coordinates: a button at (40,
  // 4) lands at (0, 0) of the canvas.
  SetViewportOrgEx(mem, -b.left, -b.top, nullptr);
  if (theme_) Highlight(mem, b);
  else PaintBorder(mem);
  DrawImage(mem);
  // The copy back reads from (0, 0), so the shift must be undone first.
  SetViewportOrgEx(mem, 0, 0, nullptr);
  BitBlt(dc, b.left, b.top, b.Width(), b.Height(), mem, 0, 0, SRCCOPY);
  // A bitmap cannot be deleted while it is selected into a device context.
  SelectObject(mem, old);
  DeleteObject(canvas);
  DeleteDC(mem);
}

void UxSizableButtonGadget::MouseEnter(UINT modKeys, const TPoint& p) {
  TButtonTextGadget::MouseEnter(modKeys, p);
  flags_ |= Hot;
  if (GetEnabled()) Invalidate();
}

void UxSizableButtonGadget::MouseLeave(UINT modKeys, const TPoint& p) {
  TButtonTextGadget::MouseLeave(modKeys, p);
  flags_ &= ~UINT(Hot);
  if (GetEnabled()) Invalidate();
}

void UxSizableButtonGadget::LButtonDown(UINT modKeys, const TPoint& p) {
  TButtonTextGadget::LButtonDown(modKeys, p);
  // Pressing ends the hot look, and releasing does not bring it back: the window calls MouseEnter
  // only when the button under the mouse changes.
  flags_ = (flags_ | Pressed) & ~UINT(Hot);
  Invalidate();
}

void UxSizableButtonGadget::LButtonUp(UINT modKeys, const TPoint& p) {
  TButtonTextGadget::LButtonUp(modKeys, p);
  flags_ &= ~UINT(Pressed);
  Invalidate();
}

void UxSizableButtonGadget::CommandEnable() {
  OWL::TGadgetWindow* w = GetGadgetWindow();
  if (!w || !w->GetHandle()) return;
  UxSizableButtonGadgetEnabler enabler(w->GetHandle(), *this);
  // The enabler lives on the stack, so the message must be sent and not posted; the receiver is
  // done with it when the call returns.
  SendMessageW(w->GetHandle(), OWL::WM_COMMAND_ENABLE, 0, reinterpret_cast<LPARAM>(&enabler));
}

UxCustomButtonGadget::UxCustomButtonGadget(UINT glyphResId, TSize imageSize, UINT image1ResId)
    : UxSizableButtonGadget(CM_SHOWLATESTROW, glyphResId, sBitmap, NonExclusive, true, Up, false, 4, imageSize,
                            image1ResId) {}

void UxCustomButtonGadget::Highlight(HDC dc, const TRect& rect) {
  // Mirrors the enabled state into the flags without touching Pressed and Hot, which belong to the
  // mouse handlers.
  if (GetEnabled()) flags_ &= ~UINT(Disabled);
  else flags_ |= Disabled;
  const bool down = GetButtonState() == Down || (flags_ & Pressed);
  int state = PBS_NORMAL;
  if (flags_ & Disabled) state = PBS_DISABLED;
  else if (down) state = PBS_PRESSED;
  else if (flags_ & Hot) state = PBS_HOT;
  if (theme_) WYKLinkingUtils::DrawThemeBackground(theme_, dc, BP_PUSHBUTTON, state, &rect);
  if (GetEnabled() && down) {
    Gdiplus::Graphics g(dc);
    Gdiplus::SolidBrush fill{Gdiplus::Color(DownStateFill)};
    // Tints the face inside a 2-pixel rim: a width of 40 is filled for 36. Paint draws the image
    // after this call, so the tint lies beneath it.
    g.FillRectangle(&fill, rect.left + 2, rect.top + 2, rect.Width() - 4, rect.Height() - 4);
  }
}

void UxSizableButtonGadgetEnabler::Enable(bool enable) {
  TCommandEnabler::Enable(enable);
  gadget_.SetEnabled(enable);
}

void UxSizableButtonGadgetEnabler::SetText(LPCWSTR text) {
  TCommandEnabler::SetText(text);
  if (gadget_.IsIgnoreCommandEnableSetText()) return;
  if (!(gadget_.GetStyle() & OWL::TButtonTextGadget::sText)) return;
  const std::wstring now = text ? text : L"";
  // Unchanged text returns early, so repeated command updates do not repaint the button. A null
  // text counts as empty.
  if (now == gadget_.GetText()) return;
  gadget_.SetText(now);
  gadget_.Invalidate();
}

void UxSizableButtonGadgetEnabler::SetCheck(int check) {
  TCommandEnabler::SetCheck(check);
  if (gadget_.IsIgnoreCommandEnableSetCheck()) return;
  // A value other than Checked or Indeterminate releases the button.
  gadget_.SetButtonState(check == Checked         ? OWL::TButtonGadget::Down
                         : check == Indeterminate ? OWL::TButtonGadget::Indeterminate
                                                  : OWL::TButtonGadget::Up);
}
