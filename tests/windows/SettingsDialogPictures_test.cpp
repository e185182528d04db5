// Each page of the settings dialog as the user sees it.
#include "platform/win32/testhooks/screenshot_hooks.h"
#include "tests/windows/SettingsDialogFixture.h"

namespace settingstest {
namespace {

TEST_F(SettingsTest, EveryPageIsDrawn) {
  GasChannels();
  MakeDoc();
  Oxavent::OxaventSettingsDlg dlg(nullptr, Doc(), 0);
  for (int tab = 0; tab < 6; ++tab) {
    Step([&, tab] {
      if (tab > 0) ClickTab(dlg, tab);
    });
    Step([&, tab] {
      EXPECT_EQ(dlg.CurrentTab(), tab);
      std::string path = ::testing::TempDir() + "settings_page_" + std::to_string(tab) + ".png";
      EXPECT_TRUE(WriteWindowPng(dlg.GetHandle(), path.c_str()));
    });
  }
  Step([] { PressKey(VK_ESCAPE); });
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
}

}  // namespace
}  // namespace settingstest
