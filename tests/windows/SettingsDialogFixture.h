// The settings dialog over a module document of the stand-in host, driven
// from the idle steps of its modal loop as a person would drive it.
#pragma once

#include <functional>
#include <string>

#include "tests/windows/TestApplication.h"
#include "platform/win32/testhooks/input_hooks.h"
#include "platform/win32/testhooks/queue_hooks.h"
#include "platform/win32/testhooks/responder.h"
#include "tests/engine/DocFixture.h"
#include "windows/OxaventSettingsDlg.h"
#include "windows/SettingsPages.h"

namespace settingstest {

using namespace win32::testhooks;

using windowstest::App;

// A step of the idle script that acts once, for the settings dialog's loop
// (a nested loop, such as the warning's, gets `nested` when given, else ends).
inline void Step(std::function<void()> act) {
  QueueIdleStep([act](const IdleLoop&) {
    act();
    return IdleResult::Acted;
  });
}

class SettingsTest : public doctest::DocTest {
 protected:
  void SetUp() override {
    doctest::DocTest::SetUp();
    App();
  }

 public:
  // The control of the shown page.
  HWND PageItem(Oxavent::OxaventSettingsDlg& dlg, int id) {
    return dlg.CurrentPage() ? GetDlgItem(dlg.CurrentPage()->GetHandle(), id) : nullptr;
  }
  std::wstring Text(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
  }
  // Clicks the tab with this index, as a person does.
  void ClickTab(Oxavent::OxaventSettingsDlg& dlg, int index) {
    RECT r{};
    SendMessageW(dlg.Tabs().GetHandle(), TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    ClickAt(dlg.Tabs().GetHandle(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // Replaces the field's text by typing, as a person does.
  void TypeInto(HWND field, const std::wstring& text) {
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
    PressKey(VK_DELETE);
    TypeText(text);
  }
  // Picks a combo box entry and tells the page, as the list does.
  void Pick(HWND combo, int index) {
    SendMessageW(combo, CB_SETCURSEL, WPARAM(index), 0);
    SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
  }
};

}  // namespace settingstest
