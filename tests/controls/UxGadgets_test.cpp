/*
 * Drives toggle button gadgets on a real bar window by sending it mouse messages, then reads back
 * state flags, sizes, images and the pixels they draw. A fixture owns the module, a parent that
 * logs commands, and the bar, which is not created until a test hands over a gadget. Two helpers
 * draw a gadget into a memory bitmap, one its face alone and one its whole paint, and return a
 * single pixel. Tests that change the monitor DPI rely on the fixture to put it back.
 */
#include "controls/UxGadgets.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/win32/module.h"
#include "platform/win32/testhooks/display_hooks.h"
#include "platform/win32/windows.h"

namespace {

// The function's own address lies in the running test binary, so looking it up yields the module
// that contains these tests.
HINSTANCE Self() { return win32::ModuleFromAddress(reinterpret_cast<const void*>(&Self)); }

// A parent window that records the commands it gets.
class Parent : public OWL::TWindow {
 public:
  // The cast gives the null parent a pointer type, so the call names the constructor that takes a
  // window.
  explicit Parent(OWL::TModule* module) : TWindow(static_cast<OWL::TWindow*>(nullptr), L"bar", module) {
    Attr.W = 200;
    Attr.H = 100;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The low word of wParam is the command id; the high word, a notification code, is dropped.
    // The message still goes on to the base class.
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    return TWindow::WindowProc(message, wParam, lParam);
  }
  std::vector<UINT> commands;
};

class SnapBar : public ::testing::Test {
 protected:
  void SetUp() override {
    // The parent needs a window before the bar can be created as its child. The bar gets only its
    // size here, so that gadgets can go in first.
    ASSERT_TRUE(parent.Create());
    bar.Attr.W = 60;
    bar.Attr.H = 40;
  }
  // Runs even after a failed assertion, so a DPI set by one test can't leak into the next.
  void TearDown() override { win32::testhooks::ResetDisplay(); }
  // Inserts the gadget and creates the bar.
  UxCustomButtonGadget& Add(UxCustomButtonGadget* g) {
    // Insertion comes before creation, so the bar's window starts with the gadget in place. Call
    // this once per test, as it also creates the bar; further gadgets go in through Insert
    // directly.
    bar.Insert(*g);
    EXPECT_TRUE(bar.Create());
    return *g;
  }
  // Empties the message queue without waiting, because PeekMessageW returns at once when nothing
  // is left. Commands that were posted, not sent, reach the parent here.
  void Pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  }
  // These three members must keep this order: each takes a pointer to the one before it, and
  // destruction runs the other way round.
  OWL::TModule module{L"controls tests", Self(), false};
  Parent parent{&module};
  WYKControls::UxBorderlessGadgetWindow bar{&parent};
};

// The colour at the centre of the gadget's face, drawn onto white.
COLORREF FaceCentre(UxSizableButtonGadget& g) {
  const OWL::TRect b = g.GetBounds();
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap, and a
  // bitmap compatible with that would lose the colours.
  HBITMAP canvas = CreateCompatibleBitmap(screen, b.right + 4, b.bottom + 4);
  HGDIOBJ old = SelectObject(mem, canvas);
  RECT all{0, 0, b.right + 4, b.bottom + 4};
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  g.Highlight(mem, b);
  COLORREF c = GetPixel(mem, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
  // A bitmap can't be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(mem, old);
  DeleteObject(canvas);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return c;
}

}  // namespace

TEST_F(SnapBar, BorderlessChildStyle) {
  EXPECT_EQ(bar.Attr.Style & WS_BORDER, 0u);
  EXPECT_NE(bar.Attr.Style & WS_CHILD, 0u);
  Add(new UxCustomButtonGadget(1005, OWL::TSize(0, 0), 0));
  EXPECT_TRUE(bar.FlatStyle);
}

TEST_F(SnapBar, MissingGlyphWantsTheFrameworkSizeAndToggles) {
  UxCustomButtonGadget& g = Add(new UxCustomButtonGadget(1005, OWL::TSize(0, 0), 0));
  EXPECT_EQ(g.GetId(), CM_SHOWLATESTROW);
  EXPECT_STREQ(g.GetClassName(), L"UxCustomButtonGadget");
  OWL::TSize want;
  g.GetDesiredSize(want);
  EXPECT_EQ(g.GetImage(0), nullptr);
  OWL::TSize framework;
  // The qualified call skips the override and gives the base class's size. With no image loaded
  // there is nothing to add to it, so the two must match.
  g.TButtonTextGadget::GetDesiredSize(framework);
  EXPECT_EQ(want, framework);

  const OWL::TRect b = g.GetBounds();
  const LPARAM at = MAKELPARAM((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  SendMessageW(bar.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  // SendMessageW returns only after the bar has handled the press, so the flag can be read at
  // once.
  EXPECT_EQ(g.GetStateFlags() & UxSizableButtonGadget::Pressed, UxSizableButtonGadget::Pressed);
  SendMessageW(bar.GetHandle(), WM_LBUTTONUP, 0, at);
  Pump();
  EXPECT_EQ(g.GetStateFlags() & UxSizableButtonGadget::Pressed, 0u);
  // Pressed ends with the release but Down stays: one click latches the button and sends exactly
  // one command.
  EXPECT_EQ(g.GetButtonState(), OWL::TButtonGadget::Down);
  ASSERT_EQ(parent.commands.size(), 1u);
  EXPECT_EQ(parent.commands[0], UINT(CM_SHOWLATESTROW));
}

TEST_F(SnapBar, DownStateIsLaidOverWithBlueOnlyWhileEnabled) {
  UxCustomButtonGadget& g = Add(new UxCustomButtonGadget(1005, OWL::TSize(0, 0), 0));
  // Fixed bounds make all three draws sample the same pixel, (15, 15).
  g.SetBounds(OWL::TRect(0, 0, 30, 30));
  const COLORREF up = FaceCentre(g);
  g.SetButtonState(OWL::TButtonGadget::Down);
  const COLORREF down = FaceCentre(g);
  EXPECT_NE(up, down);
  EXPECT_GT(GetBValue(down), GetRValue(down));  // bluish
  // Nothing raises the button again, so the colour change below comes from disabling it.
  g.SetEnabled(false);
  const COLORREF disabled = FaceCentre(g);
  EXPECT_EQ(g.GetStateFlags() & UxSizableButtonGadget::Disabled, UxSizableButtonGadget::Disabled);
  EXPECT_NE(disabled, down);
}

TEST_F(SnapBar, ImagesFromSvgScaleAndFromPngKeepTheirSize) {
  UxCustomButtonGadget& svg = Add(new UxCustomButtonGadget(501, OWL::TSize(10, 10), 0));
  OWL::TSize want;
  svg.GetDesiredSize(want);
  ASSERT_NE(svg.GetImage(0), nullptr);
  double sx, sy;
  svg.GetScale(sx, sy);
  EXPECT_EQ(svg.GetImageSize(), OWL::TSize(10, 10));
  // The bitmap is made at the scaled size while GetImageSize stays unscaled: at a scale of 1.5 it
  // would be 15 pixels wide for a size of 10.
  EXPECT_EQ(svg.GetImage(0)->GetWidth(), UINT(std::lround(10 * sx)));
  OWL::TSize framework;
  svg.TButtonTextGadget::GetDesiredSize(framework);
  EXPECT_EQ(want, OWL::TSize(framework.cx + svg.ScaledImageSize().cx, framework.cy + svg.ScaledImageSize().cy));

  auto* png = new UxCustomButtonGadget(500, OWL::TSize(0, 0), 0);
  // The bar already exists, so this gadget is inserted without Add, which would create the window
  // again.
  bar.Insert(*png);
  png->GetDesiredSize(want);
  ASSERT_NE(png->GetImage(0), nullptr);
  // A requested size of 0 x 0 means the image's own size, here 4 x 3.
  EXPECT_EQ(png->GetImageSize(), OWL::TSize(4, 3));
  EXPECT_EQ(png->GetImage(0)->GetPixelFormat(), Gdiplus::PixelFormat32bppPARGB);

  // A given image replaces the loaded one and takes its own size.
  png->SetImage(0, new Gdiplus::Bitmap(7, 5, Gdiplus::PixelFormat32bppPARGB), OWL::TSize(0, 0));
  EXPECT_EQ(png->GetImageSize(), OWL::TSize(7, 5));
}

TEST_F(SnapBar, EnablerUpdatesTheGadget) {
  UxCustomButtonGadget& g = Add(new UxCustomButtonGadget(1005, OWL::TSize(0, 0), 0));
  UxSizableButtonGadgetEnabler enabler(bar.GetHandle(), g);
  enabler.SetCheck(OWL::TCommandEnabler::Checked);
  EXPECT_EQ(g.GetButtonState(), OWL::TButtonGadget::Down);
  g.SetIgnoreCommandEnableSetCheck(true);
  enabler.SetCheck(OWL::TCommandEnabler::Unchecked);
  EXPECT_EQ(g.GetButtonState(), OWL::TButtonGadget::Down);
  // The ignore option covers the check state only; enabling and disabling still get through.
  enabler.Enable(false);
  EXPECT_FALSE(g.GetEnabled());
}

TEST_F(SnapBar, AnotherDpiReloadsOnlyTheScalableImage) {
  UxCustomButtonGadget& svg = Add(new UxCustomButtonGadget(501, OWL::TSize(10, 10), 0));
  auto* png = new UxCustomButtonGadget(500, OWL::TSize(0, 0), 0);
  bar.Insert(*png);
  OWL::TSize want;
  svg.GetDesiredSize(want);
  png->GetDesiredSize(want);
  ASSERT_NE(svg.GetImage(0), nullptr);
  ASSERT_NE(png->GetImage(0), nullptr);
  // A width of 10 for a size of 10 shows that the test starts at a scale of 1, which the figures
  // below depend on.
  EXPECT_EQ(svg.GetImage(0)->GetWidth(), 10u);
  Gdiplus::Bitmap* pngBefore = png->GetImage(0);

  // The two axes differ so that a mix-up would show: 10 * 144 / 96 = 15 wide and 10 * 192 / 96 =
  // 20 high.
  win32::testhooks::SetMonitorDpi(0, 144, 192);
  svg.GetDesiredSize(want);
  png->GetDesiredSize(want);
  EXPECT_EQ(svg.GetImage(0)->GetWidth(), 15u);
  EXPECT_EQ(svg.GetImage(0)->GetHeight(), 20u);
  EXPECT_EQ(svg.GetImageSize(), OWL::TSize(10, 10));
  EXPECT_EQ(png->GetImage(0), pngBefore);  // drawn scaled, never reloaded
  // 4 x 3 becomes 4 * 1.5 by 3 * 2, which is 6 x 6.
  EXPECT_EQ(png->ScaledImageSize(), OWL::TSize(6, 6));
}

// The image drawn by the gadget's paint at a point of its image, on white.
COLORREF PaintedAt(UxSizableButtonGadget& g, int x, int y) {
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, 64, 64);
  HGDIOBJ old = SelectObject(mem, canvas);
  RECT all{0, 0, 64, 64};
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  g.Paint(mem);
  // The point counts from the canvas corner, not from the image, and must lie within 64 x 64, or
  // GetPixel returns CLR_INVALID.
  COLORREF c = GetPixel(mem, x, y);
  SelectObject(mem, old);
  DeleteObject(canvas);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return c;
}

TEST_F(SnapBar, ImageIsDrawnCentredAndGreyedWhenDisabled) {
  UxCustomButtonGadget& g = Add(new UxCustomButtonGadget(1005, OWL::TSize(0, 0), 0));
  // 12 x 12, red: drawn inset by a pixel.
  auto* red = new Gdiplus::Bitmap(12, 12, Gdiplus::PixelFormat32bppPARGB);
  {
    // The inner scope ends the Graphics object before the bitmap is handed to the gadget.
    Gdiplus::Graphics fill(red);
    fill.Clear(Gdiplus::Color(255, 255, 0, 0));
  }
  g.SetImage(0, red, OWL::TSize(0, 0));
  g.SetBounds(OWL::TRect(0, 0, 30, 30));
  const OWL::TPoint at = g.GetImagePosition();
  // Centring gives (30 - 12) / 2 = 9 on both axes, so (15, 15) falls well inside the image, away
  // from its inset edge.
  EXPECT_EQ(at, OWL::TPoint(9, 9));
  EXPECT_EQ(PaintedAt(g, 15, 15), RGB(255, 0, 0));
  g.SetEnabled(false);
  const COLORREF grey = PaintedAt(g, 15, 15);
  // Equal red and green mean the red hue is gone; pure red would have a green of 0.
  EXPECT_EQ(GetRValue(grey), GetGValue(grey));
  EXPECT_GE(GetBValue(grey), GetRValue(grey));
  EXPECT_GT(GetGValue(grey), 100);
}

TEST_F(SnapBar, HoverSetsHotUntilTheMouseLeaves) {
  UxCustomButtonGadget& g = Add(new UxCustomButtonGadget(1005, OWL::TSize(0, 0), 0));
  const OWL::TRect b = g.GetBounds();
  SendMessageW(bar.GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(b.left + 1, b.top + 1));
  ASSERT_TRUE(bar.IsTrackingLeave());
  EXPECT_EQ(g.GetStateFlags() & UxSizableButtonGadget::Hot, UxSizableButtonGadget::Hot);
  // Sent by hand, so the test doesn't depend on where the real pointer is.
  SendMessageW(bar.GetHandle(), WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(bar.IsTrackingLeave());
  EXPECT_EQ(g.GetStateFlags() & UxSizableButtonGadget::Hot, 0u);
}

TEST_F(SnapBar, WindowIsOfItsOwnClass) {
  Add(new UxCustomButtonGadget(1005, OWL::TSize(0, 0), 0));
  wchar_t name[64] = {};
  GetClassNameW(bar.GetHandle(), name, 64);
  EXPECT_STREQ(name, L"UxGadgetWindow");
  EXPECT_STREQ(bar.GetClassName(), L"UxGadgetWindow");
}

// The hot gadget follows the mouse: coming in over the empty end of the bar,
// then onto one gadget and across to the next.
TEST_F(SnapBar, HotFollowsTheGadgetUnderTheMouse) {
  auto* first = new UxCustomButtonGadget(1005, OWL::TSize(0, 0), 0);
  bar.Insert(*first);
  UxCustomButtonGadget& second = Add(new UxCustomButtonGadget(1005, OWL::TSize(0, 0), 0));
  const OWL::TRect a = first->GetBounds(), b = second.GetBounds();
  // Column 59 is the last of the 60-pixel bar and must lie past both gadgets, or the first move
  // would already make one hot.
  ASSERT_LT(b.right, 59);
  auto hot = [](UxSizableButtonGadget& g) { return (g.GetStateFlags() & UxSizableButtonGadget::Hot) != 0; };
  SendMessageW(bar.GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(59, 1));
  ASSERT_TRUE(bar.IsTrackingLeave());
  EXPECT_FALSE(hot(*first) || hot(second));
  SendMessageW(bar.GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(a.left + 1, a.top + 1));
  EXPECT_TRUE(hot(*first));
  // No leave message comes between the gadgets, so this one move must both clear the old gadget
  // and mark the new one.
  SendMessageW(bar.GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(b.left + 1, b.top + 1));
  EXPECT_FALSE(hot(*first));
  EXPECT_TRUE(hot(second));
  SendMessageW(bar.GetHandle(), WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(hot(second));
}
