// The General page: the module switch, the averaging and recording times and
// the per-kilogram mode.
#include "windows/SettingsPages.h"

namespace Oxavent {

namespace {
enum : int { kTemplate = 560, kOn = 561, kOff = 562, kAveraging = 564, kAveragingMark = 565, kRecording = 566,
             kRecordingMark = 567, kRelative = 568 };
}

PreferencesPage::PreferencesPage(OWL::TWindow* parent, OxaventSettingsRecord* record, COxaventDoc* document,
                                 OWL::TModule* module)
    : ExtLib::TabSubDlg(parent, kTemplate, module),
      on(this, kOn),
      off(this, kOff),
      averagingTime(this, kAveraging, kAveragingMark, 10.0, 120.0),
      recordingTime(this, kRecording, kRecordingMark, 10.0, 604800.0),
      relativeToWeight(this, kRelative),
      record_(record),
      document_(document) {}

void PreferencesPage::SetupWindow() {
  // The base set-up runs first: the controls need their windows before they can take values.
  ExtLib::TabSubDlg::SetupWindow();
  // enabled_ is the page's working copy of the switch. The record gets it back only in CanClose,
  // so the record's own switch stays as it was until then.
  enabled_ = record_->enabled;
  on.SetCheck(enabled_ ? BST_CHECKED : BST_UNCHECKED);
  off.SetCheck(enabled_ ? BST_UNCHECKED : BST_CHECKED);
  averagingTime.edit.SetValue(record_->averagingTime);
  recordingTime.edit.SetValue(record_->recordingTime);
  relativeToWeight.SetCheck(record_->relativeToWeight ? BST_CHECKED : BST_UNCHECKED);
}

bool PreferencesPage::DialogProc(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
  // A click on either button is handled here first; the message still goes on to the base, whose
  // answer is returned.
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == kOn) CmOn();
    if (LOWORD(wParam) == kOff) CmOff();
  }
  return ExtLib::TabSubDlg::DialogProc(message, wParam, lParam, result);
}

bool PreferencesPage::CanClose() {
  if (!ExtLib::TabSubDlg::CanClose()) return false;
  // Nothing is written until the base and both time fields agree: with a bad recording time, a
  // valid new averaging time is not stored either.
  if (!FieldValid(averagingTime.edit) || !FieldValid(recordingTime.edit)) return false;
  record_->enabled = enabled_;
  record_->averagingTime = averagingTime.edit.GetValue();
  record_->recordingTime = recordingTime.edit.GetValue();
  record_->relativeToWeight = relativeToWeight.GetCheck() == BST_CHECKED;
  return true;
}

}  // namespace Oxavent
