// The notice that some settings are invalid, repeating the mark that flags an
// invalid field. Run modally; centred on the work area of its monitor.
#pragma once

#include "controls/BitmapWindow.h"
#include "controls/DialogBase.h"

namespace WYKControls {

class DialogSettingsWarningDlg : public WYK::DialogBase {
 public:
  explicit DialogSettingsWarningDlg(OWL::TWindow* parent);
  ~DialogSettingsWarningDlg() override;
  void SetupWindow() override;

 private:
  OWL::TStatic* m_icon;
  BitmapWindow* m_mark;
};

}  // namespace WYKControls
