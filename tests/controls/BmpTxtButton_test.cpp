// The help button: its hover popup, clicks, and the greyed disabled glyph.
#include <gtest/gtest.h>

#include <functional>

#include "controls/BmpTxtButton.h"
#include "controls/LibraryModule.h"
#include "platform/win32/testhooks/clock_hooks.h"
#include "platform/win32/testhooks/input_hooks.h"
#include "platform/win32/testhooks/queue_hooks.h"
#include "platform/win32/testhooks/screenshot_hooks.h"
#include "platform/win32/testhooks/theme_hooks.h"

namespace {

using namespace win32::testhooks;

// The same three numbers as the dialog template and glyph resources must stay in step with the
// resource script the test binary links, since both are looked up by id at run time.
constexpr int kDialog = 720, kGlyph = 844;

// Notes every click of the button and who held the mouse then.
class ButtonDialog : public OWL::TDialog {
 public:
  // A null parent makes this a top-level dialog, so Execute can run it without a main window.
  explicit ButtonDialog(OWL::TModule* module)
      : OWL::TDialog(nullptr, kDialog, module), help(this, WYK::String(L"Oxavent HTML Help")) {}
  void SetupWindow() override {
    OWL::TDialog::SetupWindow();
    // The glyph is set after the base call, because in OWL it is the base SetupWindow that sets up
    // the child controls.
    help.SetGlyph(WYK::LibraryModule(), kGlyph);
  }
  bool DialogProc(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override {
    // WM_COMMAND carries the control id in the low word and the notification code in the high
    // word, so other notifications from control 9 are not counted. The message still goes on to
    // the base class, so counting does not swallow it.
    if (message == WM_COMMAND && LOWORD(wParam) == 9 && HIWORD(wParam) == BN_CLICKED) {
      ++clicks;
      captureAtClick = GetCapture();
    }
    return OWL::TDialog::DialogProc(message, wParam, lParam, result);
  }
  WYKControls::TBmpTxtButton help;
  int clicks = 0;
  // Starts as a value that is neither null nor a real window, so a later check for null passes
  // only if a click was in fact handled.
  HWND captureAtClick = reinterpret_cast<HWND>(1);
};

// Queues act as one idle step. The tests queue all their steps before Execute, and the steps run
// in that order inside its modal loop. Actions go into separate steps where messages must be
// handled in between. The lambdas capture test locals by reference, so those locals must outlive
// Execute.
void Step(std::function<void()> act) {
  QueueIdleStep([act](const IdleLoop&) {
    act();
    return IdleResult::Acted;
  });
}

class ButtonTest : public ::testing::Test {
 protected:
  OWL::TModule module{L"test", nullptr, false};
};

TEST_F(ButtonTest, PopupAfterRestingAndNoneAfterAClickUntilTheMouseLeaves) {
  ButtonDialog dlg(&module);
  bool noneBefore = false, shownAt500 = false, goneAfterClick = false, noneAfterClick = false,
       backAfterReentering = false, goneAfterLimit = false;
  HWND help = nullptr;
  Step([&] {
    help = dlg.help.GetHandle();
    MoveMouseTo(help, 8, 6);
  });
  Step([&] {
    AdvanceClock(400);
    noneBefore = dlg.help.GetPopup() == nullptr;
    // 400 + 100 brings the rest to exactly 500 ms, the moment the popup is due; at 400 it must
    // still be absent.
    AdvanceClock(100);
    shownAt500 = dlg.help.GetPopup() && IsWindowVisible(dlg.help.GetPopup()->GetHandle());
    ClickAt(help, 8, 6);
  });
  Step([&] {
    goneAfterClick = dlg.help.GetPopup() == nullptr;
    MoveMouseTo(help, 9, 7);
    // Twice the normal 500 ms delay, after moving only within the button, so a popup merely
    // restarted by the click or the move would be caught.
    AdvanceClock(1000);
    noneAfterClick = dlg.help.GetPopup() == nullptr;
    MoveMouseTo(dlg.GetHandle(), 200, 5);  // leave
  });
  // A step of its own, so that the leave is handled before the mouse comes back.
  Step([&] { MoveMouseTo(help, 8, 6); });
  Step([&] {
    AdvanceClock(500);
    backAfterReentering = dlg.help.GetPopup() != nullptr;
    AdvanceClock(5000);  // the hover time adds up past 5000 ms
    goneAfterLimit = dlg.help.GetPopup() == nullptr;
    PressKey(VK_ESCAPE);
  });
  dlg.Execute();
  EXPECT_TRUE(noneBefore);
  EXPECT_TRUE(shownAt500);
  EXPECT_TRUE(goneAfterClick);
  EXPECT_TRUE(noneAfterClick);
  EXPECT_TRUE(backAfterReentering);
  EXPECT_TRUE(goneAfterLimit);
  EXPECT_EQ(dlg.clicks, 1);
}

// The parent hears of a click only once the button has let go of the mouse,
// and a press released outside the button is no click.
TEST_F(ButtonTest, ClickComesAfterTheCaptureGoesAndNotWhenReleasedOutside) {
  ButtonDialog dlg(&module);
  Step([&] { ClickAt(dlg.help.GetHandle(), 8, 6); });
  Step([&] {
    MoveMouseTo(dlg.help.GetHandle(), 8, 6);
    MouseDown();
  });
  // The release happens over the dialog, so this press must add nothing: the count of 1 comes from
  // the first step alone.
  Step([&] {
    MoveMouseTo(dlg.GetHandle(), 250, 5);
    MouseUp();
  });
  Step([] { PressKey(VK_ESCAPE); });
  dlg.Execute();
  EXPECT_EQ(dlg.clicks, 1);
  EXPECT_EQ(dlg.captureAtClick, nullptr);
}

// Disabled, the glyph is drawn greyed and its light grey background is left
// out, themed and classic alike.
TEST_F(ButtonTest, DisabledGlyphIsGreyedWithItsBackgroundLeftOut) {
  for (bool themed : {true, false}) {
    SetThemesActive(themed);
    ButtonDialog dlg(&module);
    COLORREF enabledCentre = 0, disabledCentre = 0, disabledCorner = 0, face = 0;
    Step([&] {
      HWND help = dlg.help.GetHandle();
      RECT client{};
      GetClientRect(help, &client);
      // The glyph is 16 by 16 and centred. In a client area of 75 by 23, for example, it would
      // start at (29, 3).
      const int gx = (client.right - 16) / 2, gy = (client.bottom - 16) / 2;
      // Forces the pending paint now; otherwise the pixel read next could come from before the
      // button was drawn.
      UpdateWindow(dlg.GetHandle());
      enabledCentre = WindowPixel(help, gx + 3, gy + 8);
      EnableWindow(help, FALSE);
      UpdateWindow(dlg.GetHandle());
      disabledCentre = WindowPixel(help, gx + 3, gy + 8);
      disabledCorner = WindowPixel(help, gx, gy);
      // One pixel left of the glyph is plain button face. The corner pixel must match it if the
      // glyph's background was left out.
      face = WindowPixel(help, gx - 1, gy);
      PressKey(VK_ESCAPE);
    });
    dlg.Execute();
    EXPECT_EQ(enabledCentre, RGB(40, 90, 200)) << themed;
    EXPECT_NE(disabledCentre, enabledCentre) << themed;
    EXPECT_NEAR(GetRValue(disabledCentre), GetGValue(disabledCentre), 2) << themed;  // grey, not blue
    EXPECT_NE(disabledCorner, RGB(192, 192, 192)) << themed;
    EXPECT_EQ(disabledCorner, face) << themed;
    EXPECT_EQ(dlg.help.NoTheme(), !themed);
  }
  // The theme setting is shared by the whole process, so it is put back for the tests that follow.
  ResetTheme();
}

}  // namespace
