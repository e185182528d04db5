// The error mark beside a validating edit: shown with the range while the
// typed value is invalid, a balloon when pointed at, and the hover popup.
#include <gtest/gtest.h>

#include <functional>

#include "controls/ErrorProvider.h"
#include "controls/ValidatingEdit.h"
#include "platform/win32/testhooks/clock_hooks.h"
#include "platform/win32/testhooks/display_hooks.h"
#include "platform/win32/testhooks/input_hooks.h"
#include "platform/win32/testhooks/queue_hooks.h"

namespace {

using namespace win32::testhooks;

constexpr int kDialog = 720, kEdit = 721, kMark = 722;

// Ties a number field with the range 10 to 120 to its error mark. The link is made in the
// constructor body, when both members exist.
class MarkDialog : public OWL::TDialog {
 public:
  explicit MarkDialog(OWL::TModule* module)
      : OWL::TDialog(nullptr, kDialog, module), number(this, kEdit, 10, 120), mark(this, kMark) {
    number.SetErrorProvider(&mark);
  }
  DoubleEdit number;
  WYKControls::ErrorProvider mark;
};

// Each step is handled on its own by the dialog's loop, so messages caused by typing or moving the
// mouse are dealt with before the next step looks at the result. Queue the steps before Execute,
// and keep what they capture alive until it returns.
void Step(std::function<void()> act) {
  QueueIdleStep([act](const IdleLoop&) {
    act();
    return IdleResult::Acted;
  });
}

// Returns at most 255 characters, and an empty string when the window has no text.
std::wstring Text(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

// The top-level window of a class, or null.
HWND WindowOfClass(const wchar_t* name) {
  // EnumWindows passes just one LPARAM to a callback that cannot capture, so the wanted name and
  // the result travel together in this struct.
  struct Search {
    const wchar_t* name;
    HWND found;
  } search{name, nullptr};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        wchar_t cls[64] = {};
        GetClassNameW(window, cls, 64);
        // Comparing as a string compares the characters; two raw pointers would compare addresses.
        // TRUE carries on with the next window, and FALSE stops at the first match.
        if (std::wstring(cls) != s->name) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class ErrorProviderTest : public ::testing::Test {
 protected:
  OWL::TModule module{L"test", nullptr, false};
};

// Typing 5 gives a value below 10, so the mark appears. The 0 typed later makes it 50, which is in
// range, and the mark goes. In between, pointing at the mark opens the balloon, which is looked up
// one step later so that it has had time to open.
TEST_F(ErrorProviderTest, InvalidFieldShowsTheMarkAndPointingOpensTheBalloon) {
  MarkDialog dlg(&module);
  bool hiddenAtFirst = false, shown = false, hiddenAgain = false;
  RECT markRect{}, templateRect{};
  std::wstring text, balloonTitle;
  Step([&] {
    HWND mark = dlg.mark.GetHandle();
    hiddenAtFirst = !IsWindowVisible(mark);
    GetClientRect(mark, &markRect);
    templateRect = RECT{154, 10, 162, 18};
    MapDialogRect(dlg.GetHandle(), &templateRect);
    SetFocus(dlg.number.GetHandle());
    TypeText(L"5");
  });
  Step([&] {
    HWND mark = dlg.mark.GetHandle();
    shown = IsWindowVisible(mark) != FALSE;
    text = Text(mark);
    MoveMouseTo(mark, 6, 6);
  });
  Step([&] {
    HWND balloon = WindowOfClass(L"XPBalloonHelp");
    // The fallback text makes a missing balloon fail the comparison below instead of reading from
    // a null window.
    balloonTitle = balloon ? Text(balloon) : L"(none)";
    MoveMouseTo(dlg.number.GetHandle(), 2, 2);  // leaving the mark closes the balloon
    SetFocus(dlg.number.GetHandle());
    TypeText(L"0");
  });
  Step([&] {
    hiddenAgain = !IsWindowVisible(dlg.mark.GetHandle());
    // Return presses the default button, so the IDOK from Execute shows that the dialog closed
    // with the valid value.
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(dlg.Execute(), IDOK);
  EXPECT_TRUE(hiddenAtFirst);
  EXPECT_TRUE(shown);
  EXPECT_EQ(text, L"Value must be in range 10 to 120.");
  EXPECT_EQ(dlg.mark.title.CStr(), std::wstring(L""));  // cleared once valid
  EXPECT_EQ(balloonTitle, L"Invalid Value");
  EXPECT_TRUE(hiddenAgain);
  // 12 by 12 at 96 DPI, on the template's left and bottom edges.
  EXPECT_EQ(markRect.right, 12);
  EXPECT_EQ(markRect.bottom, 12);
  // No balloon may outlive the dialog.
  EXPECT_EQ(WindowOfClass(L"XPBalloonHelp"), nullptr);
}

// The table fixes which flag wins. No flags become the error icon with the balloon. A warning icon
// beats an error icon, which beats an info icon. Hover mode beats icon only. ShowLink belongs to
// neither group and is kept.
TEST(ErrorProviderOptions, OneIconAndOneModeRemain) {
  using E = WYKControls::ErrorProvider;
  struct Case {
    UINT in, out;
  };
  const Case cases[] = {
      {0, E::ErrorIcon | E::BalloonMode},
      {E::ErrorIcon | E::WarningIcon | E::BalloonMode, E::WarningIcon | E::BalloonMode},
      {E::InfoIcon | E::HoverMode | E::IconOnly, E::InfoIcon | E::HoverMode},
      {E::ErrorIcon | E::InfoIcon | E::ShowLink | E::IconOnly, E::ErrorIcon | E::IconOnly | E::ShowLink},
  };
  for (const Case& c : cases) EXPECT_EQ(E::NormaliseOptionGroup(c.in), c.out) << c.in;
}

// The hover popup comes on the first tick; once the text is empty the timer
// stops instead of ticking on for nothing.
TEST_F(ErrorProviderTest, HoverPopupAndATimerThatStopsWithoutText) {
  MarkDialog dlg(&module);
  // Set before Execute, so the mark already has hover mode when its window gets its first mouse
  // message.
  dlg.mark.options = WYKControls::ErrorProvider::HoverMode | WYKControls::ErrorProvider::ErrorIcon;
  std::wstring popupText;
  // Neither start value is 50, so both final checks fail if the steps never run.
  UINT elapsedAfterClear = 0, elapsedLater = 1;
  Step([&] {
    dlg.mark.SetText(WYK::String(L"Value must be in range 10 to 120."));
    // Shown by hand, because no invalid value was typed to bring the mark up.
    ShowWindow(dlg.mark.GetHandle(), SW_SHOW);
    MoveMouseTo(dlg.mark.GetHandle(), 5, 5);
  });
  Step([&] {
    AdvanceClock(50);
    if (WYK::Popup* popup = dlg.mark.GetPopup()) popupText = popup->Text().CStr();
    // The first tick has counted 50 ms. The next one finds no text and stops the timer without
    // adding to the count, so Elapsed stays at 50.
    dlg.mark.SetText(WYK::String());
    AdvanceClock(50);
    elapsedAfterClear = dlg.mark.Elapsed();
    // The text is back, so a timer still running would now count on past 50 over the next 200 ms.
    dlg.mark.SetText(WYK::String(L"again"));
    AdvanceClock(200);
    elapsedLater = dlg.mark.Elapsed();
    PressKey(VK_ESCAPE);
  });
  dlg.Execute();
  EXPECT_EQ(popupText, L"Value must be in range 10 to 120.");
  EXPECT_EQ(elapsedAfterClear, 50u);
  EXPECT_EQ(elapsedLater, 50u);
}

// Near the work area's right edge the popup ends 10 pixels inside it; near the
// bottom it opens above its anchor.
TEST(PopupPlacement, StaysInsideTheWorkArea) {
  SetMonitors({{{0, 0, 800, 600}, {0, 0, 800, 560}, 96, 96, true}});
  struct Case {
    POINT at;
    bool right, above;
  };
  // At x 790 the text would run past the right edge at 800, and at y 550 past the bottom of the
  // work area at 560; the first case has room both ways and opens 2 pixels right of and below its
  // anchor.
  const Case cases[] = {{{100, 100}, false, false}, {{790, 100}, true, false}, {{100, 550}, false, true}};
  for (const Case& c : cases) {
    // The constructor creates and shows the window, and the popup goes at the end of each round,
    // so the cases do not overlap.
    WYK::Popup popup(nullptr, c.at, WYK::String(L"Value must be in range 10 to 120."));
    RECT r{};
    GetWindowRect(popup.GetHandle(), &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    EXPECT_EQ(r.left, c.right ? 800 - w - 10 : c.at.x + 2) << c.at.x;
    // Above the anchor the bottom edge is y + 2 - 3, so for y 550 the popup ends at 549 whatever
    // its height.
    EXPECT_EQ(r.top, c.above ? c.at.y + 2 - h - 3 : c.at.y + 2) << c.at.y;
    EXPECT_TRUE(IsWindowVisible(popup.GetHandle()));
  }
}

}  // namespace
