// Dialogs from templates, driven as a person would: typing, tabbing, Escape,
// choosing a combo item, a timer ending a modal dialog, copy and paste.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/clipboard.h"
#include "platform/win32/controls.h"
#include "platform/win32/dialog.h"
#include "platform/win32/resources.h"
#include "platform/win32/testhooks/clipboard_hooks.h"
#include "platform/win32/testhooks/clock_hooks.h"
#include "platform/win32/testhooks/input_hooks.h"
#include "platform/win32/testhooks/queue_hooks.h"
#include "platform/win32/testhooks/screenshot_hooks.h"

namespace {

using namespace win32::testhooks;

// The ids must agree with the dialog template, since GetDlgItem and the commands in SettingsProc
// find the controls by them.
constexpr int IDD_SETTINGS = 200, IDC_NAME = 201, IDC_COUNT = 202, IDC_KIND = 203, IDC_LOUD = 204, IDC_SOFT = 205,
              IDC_FAST = 206;

// The text is copied inside the callback. Reading the control afterwards could not show whether it
// had already changed when the notification arrived.
struct Heard {
  int id;
  int code;
  std::wstring text;  // the control's text when the parent heard of it
};
std::vector<Heard> g_heard;
int g_timerTicks = 0;
bool g_startTimer = false;

// Dialog procedure for the modal and the modeless tests. It fills the combo box, logs each
// WM_COMMAND in g_heard and ends the dialog on OK or Cancel. What it passes to EndDialog is what
// DialogBoxParamW returns: the button's id, or 42 when the timer ends it.
INT_PTR CALLBACK SettingsProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      for (const wchar_t* k : {L"Expired", L"Inspired", L"Mixed"})
        SendDlgItemMessageW(dlg, IDC_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(k));
      // Index 1 is "Inspired". The three names are added in alphabetical order, so the index holds
      // whether or not the list sorts them.
      SendDlgItemMessageW(dlg, IDC_KIND, CB_SETITEMDATA, 1, 77);
      CheckDlgButton(dlg, IDC_LOUD, BST_CHECKED);
      // Off unless a test asks for it, so that a clock moved by another test cannot end its
      // dialog.
      if (g_startTimer) SetTimer(dlg, 9, 100, nullptr);
      return TRUE;
    case WM_TIMER:
      if (++g_timerTicks == 5) EndDialog(dlg, 42);
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wp), code = HIWORD(wp);
      wchar_t text[64] = {};
      GetDlgItemTextW(dlg, id, text, 64);
      g_heard.push_back({id, code, text});
      // The code is checked as well as the id, because a button can send other notifications under
      // the same id.
      if ((id == IDOK || id == IDCANCEL) && code == BN_CLICKED) EndDialog(dlg, id);
      return TRUE;
    }
    default: return FALSE;
  }
}

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // These globals outlive the fixture; a timer flag or log left over from one test would change
    // the next.
    g_heard.clear();
    g_timerTicks = 0;
    g_startTimer = false;
  }
  // Returns null when the template cannot be created. Otherwise the dialog is shown at once and
  // the caller must destroy it.
  static HWND Modeless() {
    HWND d = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_SETTINGS), nullptr, SettingsProc, 0);
    if (d) ShowWindow(d, SW_SHOW);
    return d;
  }
  // Searches the whole log since it was last cleared, so a test interested in later events must
  // clear g_heard first.
  static bool HeardCode(int id, int code) {
    for (auto& h : g_heard)
      if (h.id == id && h.code == code) return true;
    return false;
  }
};

TEST_F(Dialogs, TemplateLaidOutInDialogUnits) {
  HWND d = Modeless();
  ASSERT_NE(d, nullptr);
  wchar_t caption[64];
  GetWindowTextW(d, caption, 64);
  EXPECT_STREQ(caption, L"Test settings");
  LONG base = GetDialogBaseUnits();
  EXPECT_GT(LOWORD(base), 0);
  // Every control sits where its dialog units say.
  RECT du{50, 7, 50 + 140, 7 + 14};
  // Converts in place: x counts quarters of the base width, y eighths of the base height. With a
  // base of 8 by 16, the left edge 50 would become 100 pixels and the top 7 would become 14.
  MapDialogRect(d, &du);
  HWND name = GetDlgItem(d, IDC_NAME);
  RECT r;
  GetWindowRect(name, &r);
  POINT o{0, 0};
  // GetWindowRect answers in screen coordinates, so the client origin is needed to compare with
  // the template's positions.
  ClientToScreen(d, &o);
  EXPECT_EQ(r.left - o.x, du.left);
  EXPECT_EQ(r.top - o.y, du.top);
  EXPECT_EQ(r.right - r.left, du.right - du.left);
  RECT client;
  GetClientRect(d, &client);
  RECT whole{0, 0, 200, 120};
  MapDialogRect(d, &whole);
  EXPECT_EQ(client.right, whole.right);
  EXPECT_EQ(client.bottom, whole.bottom);
  // The template's styles, with the defaults its statements add.
  EXPECT_TRUE(GetWindowLongW(name, GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(GetWindowLongW(GetDlgItem(d, IDC_FAST), GWL_STYLE) & WS_TABSTOP);  // NOT WS_TABSTOP
  EXPECT_TRUE(GetWindowLongW(GetDlgItem(d, IDC_COUNT), GWL_STYLE) & ES_NUMBER);
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_LOUD), UINT(BST_CHECKED));
  EXPECT_EQ(GetFocus(), name);  // WM_INITDIALOG answered TRUE: the first tab stop
  SetDlgItemTextW(d, IDC_NAME, L"Subject 1");
  SetDlgItemInt(d, IDC_COUNT, 12, FALSE);
  SendDlgItemMessageW(d, IDC_KIND, CB_SETCURSEL, 1, 0);
  std::string path = ::testing::TempDir() + "dialog_from_template.png";
  ASSERT_TRUE(WriteWindowPng(d, path.c_str()));
  // The frame and caption around the face-coloured client area.
  EXPECT_EQ(WindowPixel(d, 1, client.bottom - 2), GetSysColor(COLOR_BTNFACE));
  DestroyWindow(d);
}

TEST_F(Dialogs, TemplatesByNameAndByLanguage) {
  // The lookup follows the thread's UI language, so the same id now finds the German template,
  // which has other controls.
  SetThreadUILanguage(0x0407);
  HWND german = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_SETTINGS), nullptr, nullptr, 0);
  ASSERT_NE(german, nullptr);
  wchar_t text[64];
  GetWindowTextW(german, text, 64);
  EXPECT_STREQ(text, L"Testeinstellungen");
  EXPECT_EQ(GetDlgItem(german, IDC_NAME), nullptr);
  // The setting stays with the thread, so English has to be put back for the lookups below and for
  // later tests.
  SetThreadUILanguage(0x0409);
  HWND named = CreateDialogParamW(nullptr, L"namedbox", nullptr, nullptr, 0);
  ASSERT_NE(named, nullptr);
  GetWindowTextW(named, text, 64);
  EXPECT_STREQ(text, L"Named");
  EXPECT_EQ(GetWindowLongW(GetDlgItem(named, 7), GWL_STYLE) & SS_TYPEMASK, SS_CENTER);
  // Without STYLE a captioned template is a popup with a caption and a system menu.
  EXPECT_EQ(DWORD(GetWindowLongW(named, GWL_STYLE)) & (WS_POPUP | WS_CAPTION | WS_SYSMENU),
            DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU));
  EXPECT_EQ(CreateDialogParamW(nullptr, L"NoSuchDialog", nullptr, nullptr, 0), nullptr);
  // There is no window to return from a modal call, so failure is -1, which cannot be mistaken for
  // a button's id.
  EXPECT_EQ(DialogBoxParamW(nullptr, L"NoSuchDialog", nullptr, nullptr, 0), -1);
}

TEST_F(Dialogs, TabbingVisitsTheTabStopsInOrderAndShiftTabGoesBack) {
  HWND d = Modeless();
  std::vector<int> order;
  // The focus is read before each Tab, so the first entry is the control focused at the start and
  // the sixth press leads back to it. The radio group takes one stop: IDC_SOFT is missing from the
  // order and is reached by arrow key instead.
  for (int i = 0; i < 6; ++i) {
    order.push_back(GetDlgCtrlID(GetFocus()));
    PressKey(VK_TAB);
  }
  EXPECT_EQ(order, (std::vector<int>{IDC_NAME, IDC_COUNT, IDC_KIND, IDC_LOUD, IDOK, IDCANCEL}));
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME);  // round again
  PressWithShift(VK_TAB);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
  // Arrows move within the radio group and check the button reached.
  SetFocus(GetDlgItem(d, IDC_LOUD));
  PressKey(VK_RIGHT);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_SOFT);
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_SOFT), UINT(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_LOUD), UINT(BST_UNCHECKED));
  DestroyWindow(d);
}

TEST_F(Dialogs, EscapeCancelsAndEnterChoosesTheDefaultButton) {
  struct Case {
    UINT key;
    INT_PTR result;
  } cases[] = {{VK_ESCAPE, IDCANCEL}, {VK_RETURN, IDOK}};
  for (auto& c : cases) {
    UINT key = c.key;
    // The steps are queued before the dialog opens because DialogBoxParamW does not return until
    // it ends. Its message loop runs them in order when idle: the first types, the second presses
    // the key that closes the dialog.
    QueueIdleStep([](const IdleLoop& loop) {
      EXPECT_EQ(loop.kind, IdleLoop::Dialog);
      TypeText(L"Ann");
      return IdleResult::Acted;
    });
    QueueIdleStep([key](const IdleLoop&) {
      PressKey(key);
      return IdleResult::Acted;
    });
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_SETTINGS), nullptr, SettingsProc, 0), c.result);
    // The log is not cleared between the two cases; this works because they wait for different
    // buttons.
    EXPECT_TRUE(HeardCode(int(c.result), BN_CLICKED));
  }
}

TEST_F(Dialogs, ModalDialogsDisableTheirOwnerAndEndWithCancelWhenNothingHappens) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"Owner";
  RegisterClassExW(&wc);
  HWND owner = CreateWindowExW(0, L"Owner", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                               nullptr, nullptr);
  bool ownerDisabled = false;
  QueueIdleStep([&](const IdleLoop&) {
    // Must be read while the dialog is open, because the owner is enabled again by the time the
    // call returns.
    ownerDisabled = !IsWindowEnabled(owner);
    return IdleResult::Finish;  // nobody does anything more
  });
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_SETTINGS), owner, SettingsProc, 0), IDCANCEL);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(Dialogs, AScriptThatAdvancesTheClockLetsATimerEndTheDialog) {
  g_startTimer = true;
  int steps = 0;
  // Unlike a queued step, the script runs at each idle point. Two steps of 50 make one 100 ms
  // timer period, so the fifth tick comes after 10 steps and 500 ms.
  SetIdleScript([&](const IdleLoop&) {
    ++steps;
    AdvanceClock(50);
    return IdleResult::Acted;
  });
  DWORD start = GetTickCount();
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_SETTINGS), nullptr, SettingsProc, 0), 42);
  EXPECT_EQ(g_timerTicks, 5);
  EXPECT_EQ(GetTickCount() - start, 500u);
  EXPECT_EQ(steps, 10);
}

TEST_F(Dialogs, NumberEditRefusesTypedLettersButNotAPaste) {
  HWND d = Modeless();
  HWND count = GetDlgItem(d, IDC_COUNT);
  SetFocus(count);
  TypeText(L"12a3");
  wchar_t text[32];
  GetWindowTextW(count, text, 32);
  EXPECT_STREQ(text, L"123");
  // One refused letter, one beep: the number style filters typed characters, while pasted text
  // passes.
  EXPECT_EQ(Beeps().size(), 1u);
  SetClipboardText(L"x9");
  PressWithCtrl('V');
  GetWindowTextW(count, text, 32);
  EXPECT_STREQ(text, L"123x9");
  // The parent hears of a change after the text has it.
  ASSERT_FALSE(g_heard.empty());
  bool sawThree = false;
  for (auto& h : g_heard)
    if (h.id == IDC_COUNT && h.code == EN_CHANGE && h.text == L"123") sawThree = true;
  EXPECT_TRUE(sawThree);
  // A limit stops typing and tells the parent.
  SendMessageW(count, EM_LIMITTEXT, 6, 0);
  // The text has five characters and the limit is six, so the 4 fits and the 5 is refused, which
  // sends EN_MAXTEXT.
  TypeText(L"45");
  GetWindowTextW(count, text, 32);
  EXPECT_STREQ(text, L"123x94");
  EXPECT_TRUE(HeardCode(IDC_COUNT, EN_MAXTEXT));
  DestroyWindow(d);
}

TEST_F(Dialogs, CopyAndPasteThroughTheClipboard) {
  HWND d = Modeless();
  HWND name = GetDlgItem(d, IDC_NAME);
  SetFocus(name);
  TypeText(L"Jane Doe");
  // "Jane " is five characters long, so a selection from 5 to the end covers "Doe".
  SendMessageW(name, EM_SETSEL, 5, -1);
  PressWithCtrl('X');  // cut "Doe"
  EXPECT_EQ(ClipboardText(), L"Doe");
  wchar_t text[32];
  GetWindowTextW(name, text, 32);
  EXPECT_STREQ(text, L"Jane ");
  PressKey(VK_HOME);
  PressWithCtrl('V');
  GetWindowTextW(name, text, 32);
  EXPECT_STREQ(text, L"DoeJane ");
  PressWithCtrl('Z');  // undo the paste
  GetWindowTextW(name, text, 32);
  EXPECT_STREQ(text, L"Jane ");
  DestroyWindow(d);
}

TEST_F(Dialogs, ChoosingAComboItemWithTheMouseAndTheKeyboard) {
  HWND d = Modeless();
  HWND kind = GetDlgItem(d, IDC_KIND);
  EXPECT_EQ(SendMessageW(kind, CB_GETCURSEL, 0, 0), -1);  // nothing chosen yet
  RECT r;
  GetWindowRect(kind, &r);
  Click(r.left + 5, (r.top + r.bottom) / 2);  // opens the list
  ASSERT_TRUE(SendMessageW(kind, CB_GETDROPPEDSTATE, 0, 0));
  int itemHeight = int(SendMessageW(kind, CB_GETITEMHEIGHT, 0, 0));
  // The list starts just below the box with a border of one pixel. One whole item height plus a
  // half then reaches the middle of index 1.
  Click(r.left + 5, r.bottom + 1 + itemHeight + itemHeight / 2);  // the second item
  EXPECT_FALSE(SendMessageW(kind, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageW(kind, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessageW(kind, CB_GETITEMDATA, 1, 0), 77);
  EXPECT_TRUE(HeardCode(IDC_KIND, CBN_SELCHANGE));
  EXPECT_TRUE(HeardCode(IDC_KIND, CBN_CLOSEUP));
  wchar_t text[32];
  GetWindowTextW(kind, text, 32);
  EXPECT_STREQ(text, L"Inspired");
  // Cleared so that the CBN_SELCHANGE found next must come from the key and not from the mouse.
  g_heard.clear();
  PressKey(VK_DOWN);
  EXPECT_EQ(SendMessageW(kind, CB_GETCURSEL, 0, 0), 2);
  EXPECT_TRUE(HeardCode(IDC_KIND, CBN_SELCHANGE));
  // Index -1 removes the selection, and CB_ERR is the normal answer to that, so the next line
  // checks the effect.
  EXPECT_EQ(SendMessageW(kind, CB_SETCURSEL, WPARAM(-1), 0), CB_ERR);
  EXPECT_EQ(SendMessageW(kind, CB_GETCURSEL, 0, 0), -1);
  // A click outside an open list closes it without a change.
  Click(r.left + 5, (r.top + r.bottom) / 2);
  Click(r.right + 300, r.bottom + 300);
  EXPECT_FALSE(SendMessageW(kind, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageW(kind, CB_GETCURSEL, 0, 0), -1);
  DestroyWindow(d);
}

TEST_F(Dialogs, ButtonsClickCheckAndNotify) {
  HWND d = Modeless();
  HWND fast = GetDlgItem(d, IDC_FAST);
  RECT r;
  GetWindowRect(fast, &r);
  Click(r.left + 3, r.top + 3);
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_FAST), UINT(BST_CHECKED));
  EXPECT_TRUE(HeardCode(IDC_FAST, BN_CLICKED));
  // A press that leaves the button before the release is no click.
  g_heard.clear();
  MoveMouse(r.left + 3, r.top + 3);
  MouseDown();
  MoveMouse(r.right + 50, r.top + 3);
  MouseUp();
  EXPECT_FALSE(HeardCode(IDC_FAST, BN_CLICKED));
  // The check mark is still the one from the first click; a second click would have removed it.
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_FAST), UINT(BST_CHECKED));
  // A click on a radio button of the group unchecks the other.
  HWND soft = GetDlgItem(d, IDC_SOFT);
  GetWindowRect(soft, &r);
  Click(r.left + 3, r.top + 3);
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_SOFT), UINT(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_LOUD), UINT(BST_UNCHECKED));
  DestroyWindow(d);
}

}  // namespace
