// The Report page: which sections the printed report holds.
#include "windows/SettingsPages.h"

namespace Oxavent {

namespace {
enum : int { kTemplate = 700, kSubject = 701, kCalibration = 702, kAllViews = 705, kEnvironment = 707 };

// Turns an option into the state that SetCheck takes; CanClose does the reverse by comparing with
// BST_CHECKED, so any other state is stored as false.
UINT Check(bool on) { return on ? BST_CHECKED : BST_UNCHECKED; }
}  // namespace

ReportPage::ReportPage(OWL::TWindow* parent, ReportOptions* options, COxaventDoc* document, OWL::TModule* module)
    : ExtLib::TabSubDlg(parent, kTemplate, module),
      subjectDetails(this, kSubject),
      environment(this, kEnvironment),
      calibration(this, kCalibration),
      allViews(this, kAllViews),
      options_(options),
      document_(document) {}

void ReportPage::SetupWindow() {
  ExtLib::TabSubDlg::SetupWindow();
  subjectDetails.SetCheck(Check(options_->subjectDetails));
  environment.SetCheck(Check(options_->environment));
  calibration.SetCheck(Check(options_->calibration));
  allViews.SetCheck(Check(options_->allViews));
}

bool ReportPage::CanClose() {
  // The boxes are copied back only once the base agrees to close; a refusal leaves the options as
  // they were.
  if (!ExtLib::TabSubDlg::CanClose()) return false;
  options_->subjectDetails = subjectDetails.GetCheck() == BST_CHECKED;
  options_->environment = environment.GetCheck() == BST_CHECKED;
  options_->calibration = calibration.GetCheck() == BST_CHECKED;
  // The printout needs this one flag for two things: the plot cells and the pages of the log
  // window's table.
  options_->allViews = allViews.GetCheck() == BST_CHECKED;
  return true;
}

}  // namespace Oxavent
