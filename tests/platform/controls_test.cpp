// Scroll bars, the tab control and statics, driven with the virtual mouse.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/commctrl.h"
#include "platform/win32/icons.h"
#include "platform/win32/testhooks/screenshot_hooks.h"
#include "platform/win32/testhooks/input_hooks.h"
#include "platform/win32/testhooks/queue_hooks.h"

namespace {

using namespace win32::testhooks;

// One message the host received, cut down to what the tests compare. The meaning of pos depends on
// the message: the scroll position for the scroll messages, the control's id for WM_COMMAND,
// otherwise 0.
struct Note {
  UINT message;
  int code;
  int pos;
};
std::vector<Note> g_notes;
bool g_vetoTabChange = false;

// Window procedure of the "Host" class, which serves both the fixture's parent window and the
// scrolling child in one test, so notes from either land in the same list.
LRESULT CALLBACK HostProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_HSCROLL:
    case WM_VSCROLL: g_notes.push_back({msg, LOWORD(wp), short(HIWORD(wp))}); return 0;
    case WM_NOTIFY: {
      auto* n = reinterpret_cast<NMHDR*>(lp);
      g_notes.push_back({msg, int(n->code), 0});
      // A nonzero answer to TCN_SELCHANGING forbids the change of tab; for other notifications the
      // expression is 0.
      return n->code == TCN_SELCHANGING && g_vetoTabChange;
    }
    case WM_COMMAND: g_notes.push_back({msg, HIWORD(wp), LOWORD(wp)}); return 0;
    case WM_LBUTTONDOWN: g_notes.push_back({msg, 0, 0}); return 0;
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log and the veto are globals that outlive the fixture, so each test has to start by
    // resetting them.
    g_notes.clear();
    g_vetoTabChange = false;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = L"Host";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    host = CreateWindowExW(0, L"Host", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  }
  // Creates a visible control inside host. For a child window the menu argument carries the
  // control's id, which comes back in WM_COMMAND.
  HWND Child(LPCWSTR cls, DWORD style, int x, int y, int w, int h, int id = 1) {
    return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, host,
                           reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
  }
  HWND host = nullptr;
};

TEST_F(Controls, ScrollBarInfoAndTheCodesOfAPerson) {
  HWND bar = Child(L"SCROLLBAR", SBS_VERT, 10, 10, 17, 200);
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 150, 0};
  // With a maximum of 99 and a page of 10 the last position is 99 - 10 + 1 = 90, so the requested
  // 150 is cut to 90.
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 90);  // the position stops at max - page + 1
  // Wipes the request so that the values checked next must have come from the bar.
  si = SCROLLINFO{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &si));
  EXPECT_EQ(si.nMax, 99);
  EXPECT_EQ(si.nPage, 10u);
  EXPECT_EQ(si.nPos, 90);
  // Puts the thumb at the top, so that the click at y 150 falls on the track below it.
  SetScrollPos(bar, SB_CTL, 0, TRUE);
  ClickAt(bar, 8, 5);  // the upper arrow
  ClickAt(bar, 8, 195);  // the lower arrow
  ClickAt(bar, 8, 150);  // the track below the thumb
  std::vector<int> codes;
  for (auto& n : g_notes) codes.push_back(n.code);
  // Each click gives its own code on the press and SB_ENDSCROLL on the release, so three clicks
  // make six notes.
  EXPECT_EQ(codes, (std::vector<int>{SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL}));
  // Dragging the thumb: the track position follows, the position does not.
  g_notes.clear();
  // HostProc records scroll messages without setting a new position, so the bar is still at 0 and
  // the thumb lies just below the upper arrow, where y 20 hits it.
  MoveMouseTo(bar, 8, 20);
  MouseDown();
  MoveMouseTo(bar, 8, 100);
  si.fMask = SIF_TRACKPOS | SIF_POS;
  GetScrollInfo(bar, SB_CTL, &si);
  EXPECT_GT(si.nTrackPos, 30);
  EXPECT_EQ(si.nPos, 0);
  MouseUp();
  ASSERT_EQ(g_notes.size(), 3u);
  EXPECT_EQ(g_notes[0].code, SB_THUMBTRACK);
  EXPECT_EQ(g_notes[1].code, SB_THUMBPOSITION);
  // si was read before the release, so this shows that the final position reported is the last one
  // tracked.
  EXPECT_EQ(g_notes[1].pos, si.nTrackPos);
  EXPECT_EQ(g_notes[2].code, SB_ENDSCROLL);
}

TEST_F(Controls, WindowScrollBarsLiveInTheFrame) {
  HWND w = Child(L"Host", WS_VSCROLL | WS_HSCROLL, 10, 10, 200, 150, 2);
  RECT c;
  GetClientRect(w, &c);
  EXPECT_EQ(c.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(c.bottom, 150 - GetSystemMetrics(SM_CYHSCROLL));
  SetScrollRange(w, SB_VERT, 0, 50, TRUE);
  // SetScrollPos returns the previous position, hence 0 here and 20 on the next read.
  EXPECT_EQ(SetScrollPos(w, SB_VERT, 20, TRUE), 0);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 20);
  // Five pixels right of the client area is inside the vertical bar. Hit tests and Click take
  // screen coordinates, so the point is converted first.
  POINT p{c.right + 5, c.bottom - 5};  // bottom arrow of the vertical bar
  ClientToScreen(w, &p);
  EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTVSCROLL);
  Click(p.x, p.y);
  ASSERT_FALSE(g_notes.empty());
  EXPECT_EQ(g_notes[0].message, UINT(WM_VSCROLL));
  EXPECT_EQ(g_notes[0].code, SB_LINEDOWN);
  // Beyond both client edges lies the square where the two bars meet, which belongs to neither of
  // them.
  POINT corner{c.right + 5, c.bottom + 5};
  ClientToScreen(w, &corner);
  EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), HTSIZE);
  HWND grip = Child(L"SCROLLBAR", SBS_SIZEGRIP, 300, 200, 17, 17, 3);
  // Five pixels into the grip placed at 300, 200. It answers as a sizing corner, so a drag there
  // would size the window.
  POINT g{305, 205};
  ClientToScreen(host, &g);
  EXPECT_EQ(SendMessageW(grip, WM_NCHITTEST, 0, MAKELPARAM(g.x, g.y)), HTBOTTOMRIGHT);
}

TEST_F(Controls, TabsChangeOnAClickUnlessTheParentSaysNo) {
  HWND tabs = Child(WC_TABCONTROLW, 0, 10, 10, 300, 200, 5);
  for (const wchar_t* t : {L"General", L"Subject", L"Report"}) {
    // The parameter holds the first letter of the label, which lets the test recognise the third
    // tab later by its R. Inserting at the current item count appends.
    TCITEMW it{TCIF_TEXT | TCIF_PARAM, 0, 0, const_cast<LPWSTR>(t), 0, -1, LPARAM(t[0])};
    SendMessageW(tabs, TCM_INSERTITEMW, SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), reinterpret_cast<LPARAM>(&it));
  }
  EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0);
  RECT second;
  ASSERT_TRUE(SendMessageW(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)));
  // The click point comes from the control's own rectangle, because the width of a tab depends on
  // its text.
  ClickAt(tabs, (second.left + second.right) / 2, (second.top + second.bottom) / 2);
  EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);
  std::vector<int> codes;
  for (auto& n : g_notes)
    if (n.message == WM_NOTIFY) codes.push_back(n.code);
  EXPECT_EQ(codes, (std::vector<int>{int(TCN_SELCHANGING), int(TCN_SELCHANGE)}));
  g_vetoTabChange = true;
  RECT third;
  SendMessageW(tabs, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
  ClickAt(tabs, (third.left + third.right) / 2, (third.top + third.bottom) / 2);
  EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);
  // TCM_SETCURSEL tells nobody.
  g_notes.clear();
  // The veto is still set but has no effect, since this message asks nobody. It returns the
  // previous selection, 1.
  EXPECT_EQ(SendMessageW(tabs, TCM_SETCURSEL, 2, 0), 1);
  EXPECT_TRUE(g_notes.empty());
  TCITEMW got{TCIF_PARAM, 0, 0, nullptr, 0, 0, 0};
  SendMessageW(tabs, TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got.lParam, LPARAM(L'R'));
  // The display area and back.
  RECT r{0, 0, 300, 200};
  // FALSE turns the window rectangle into the display area below the tabs and TRUE goes the other
  // way, so the pair must restore the top of 0 and the right edge of 300.
  SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  EXPECT_GT(r.top, 10);
  EXPECT_GT(r.left, 0);
  SendMessageW(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 300);
}

TEST_F(Controls, StaticsLetClicksThroughUnlessTheyNotify) {
  HWND plain = Child(L"STATIC", SS_LEFT, 10, 10, 100, 20, 7);
  HWND notify = Child(L"STATIC", SS_NOTIFY, 10, 40, 100, 20, 8);
  SetWindowTextW(plain, L"label");
  ClickAt(plain, 5, 5);
  ASSERT_EQ(g_notes.size(), 1u);
  EXPECT_EQ(g_notes[0].message, UINT(WM_LBUTTONDOWN));  // the host below got it
  g_notes.clear();
  ClickAt(notify, 5, 5);
  ASSERT_EQ(g_notes.size(), 1u);
  EXPECT_EQ(g_notes[0].message, UINT(WM_COMMAND));
  EXPECT_EQ(g_notes[0].code, STN_CLICKED);
  EXPECT_EQ(g_notes[0].pos, 8);
  // A made-up handle will do because the test checks just that the value is kept. STM_SETICON
  // returns the previous icon, hence the first 0.
  HICON icon = reinterpret_cast<HICON>(uintptr_t(0x1234));
  EXPECT_EQ(SendMessageW(notify, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0), 0);
  EXPECT_EQ(SendMessageW(notify, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(icon));
}

TEST_F(Controls, IconStaticsDrawTheirIcon) {
  HWND st = Child(L"STATIC", SS_ICON, 10, 10, 32, 32, 12);
  COLORREF before = WindowPixel(st, 16, 16);
  HICON icon = LoadIconW(nullptr, IDI_WARNING);
  ASSERT_NE(icon, nullptr);
  SendMessageW(st, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  EXPECT_NE(WindowPixel(st, 16, 16), before);
}

TEST_F(Controls, PushLikeCheckBoxesAndButtonStates) {
  HWND box = Child(L"BUTTON", BS_AUTOCHECKBOX | BS_PUSHLIKE, 10, 10, 80, 24, 9);
  ClickAt(box, 5, 5);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  ClickAt(box, 5, 5);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  SendMessageW(box, BM_SETSTATE, TRUE, 0);
  EXPECT_TRUE(SendMessageW(box, BM_GETSTATE, 0, 0) & BST_PUSHED);
  // A plain check box ignores the third state.
  SendMessageW(box, BM_SETCHECK, BST_INDETERMINATE, 0);
  // The box has two states, so the nonzero BST_INDETERMINATE counts as checked.
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  // Keyboard: Space clicks the focused button.
  g_notes.clear();
  // Keys go to the window with the focus, so it must be set before Space is pressed.
  SetFocus(box);
  PressKey(VK_SPACE);
  ASSERT_FALSE(g_notes.empty());
  EXPECT_EQ(g_notes.back().code, BN_CLICKED);
}

}  // namespace
