// The modal "Oxavent Settings" dialog: six tab pages, one shown at a time,
// over a private copy of the document's settings. OK validates the open page,
// marks the copy changed (and due for recalculation) as far as it differs from
// the live record, and copies it into the live record; Cancel leaves the live
// record alone. What closing leaves to do (redraw, recalculate, close the
// views) is a step of its own after the dialog has returned: ActOnClose.
#pragma once

#include <memory>

#include "controls/BmpTxtButton.h"
#include "controls/DialogBase.h"
#include "engine/OxaventSettingsRecord.h"
#include "platform/owl/controls.h"

namespace Oxavent {

class COxaventDoc;

enum SettingsTab : int { GeneralTab = 0, SubjectTab, EnvironmentTab, ChannelsTab, CalibrationTab, ReportTab };

class OxaventSettingsDlg : public WYK::DialogBase {
 public:
  static constexpr int kTemplate = 840;
  static constexpr int kTabControl = 842;
  static constexpr int kHelpGlyph = 844;
  static constexpr unsigned kHelpTooltip = 843;

  // initialTab outside 0..5 opens the General tab.
  OxaventSettingsDlg(OWL::TWindow* parent, COxaventDoc* document, int initialTab);
  ~OxaventSettingsDlg() override;

  // -1 without a live record to edit (a detached document).
  INT_PTR Execute() override;
  void SetupWindow() override;
  bool CanClose() override;
  bool DialogProc(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
  void ShowPage(int tab);
  void EvTabSelChange();
  void CmHelp();
  static const wchar_t* HelpTopic(int selection);

  // After the dialog has closed, OK or Cancel alike, on the live record: the
  // host redraws when the settings changed, the document recalculates when it
  // is due, and the module's views close when the module is off.
  static void ActOnClose(COxaventDoc& document);

  ExtLib::TabSubDlg* CurrentPage() const { return page_.get(); }
  int CurrentTab() const { return currentTab_; }
  const OxaventSettingsRecord& Copy() const { return copy_; }
  OWL::TTabControl& Tabs() { return tabs_; }
  WYKControls::TBmpTxtButton& HelpButton() { return help_; }

 private:
  // The page's refusal needs the warning (a field is invalid), or the page
  // told the user itself.
  bool RefusalNeedsWarning() const;
  void ShowWarning();

  OWL::TTabControl tabs_;
  WYKControls::TBmpTxtButton help_;
  std::unique_ptr<ExtLib::TabSubDlg> page_;
  COxaventDoc* document_;
  OxaventSettingsRecord* live_;  // inside the document's settings object; null when it has none
  OxaventSettingsRecord copy_;
  int currentTab_;
  bool busy_ = false;
};

// Runs the dialog modally over the document at a tab, then ActOnClose. The
// parent is the window object of `parent` (else of the document's host
// window), or a temporary object over that handle. A failure of the closing
// actions is reported to the user, not thrown.
void RunOxaventSettingsDialog(COxaventDoc& document, HWND parent, int initialTab);

}  // namespace Oxavent
