// The Subject page: name, age, weight, height, gender, ID number and comments.
#include "windows/SettingsPages.h"

namespace Oxavent {

namespace {
enum : int { kTemplate = 501, kName = 502, kAge = 503, kAgeMark = 504, kWeight = 505, kWeightMark = 506,
             kHeight = 507, kHeightMark = 508, kIdNumber = 509, kGender = 510, kComments = 511 };
}

// The page keeps the subject pointer and reads and writes through it later, so the record must
// outlive the page.
SubjectPage::SubjectPage(OWL::TWindow* parent, SubjectDetails* subject, COxaventDoc* document, OWL::TModule* module)
    : ExtLib::TabSubDlg(parent, kTemplate, module),
      name(this, kName),
      age(this, kAge, kAgeMark, 0L, 150L),
      weight(this, kWeight, kWeightMark, 0L, 500L),
      height(this, kHeight, kHeightMark, 0L, 300L),
      gender(this, kGender),
      idNumber(this, kIdNumber),
      comments(this, kComments),
      subject_(subject),
      document_(document) {}

void SubjectPage::SetupWindow() {
  // The base call comes first because it attaches the controls to their windows; text set before
  // that would have no window to go to.
  ExtLib::TabSubDlg::SetupWindow();
  name.SetText(subject_->name.CStr());
  idNumber.SetText(subject_->idNumber.CStr());
  comments.SetText(subject_->comments.CStr());
  SetIntField(age.edit, subject_->age);
  SetIntField(weight.edit, subject_->weight);
  SetIntField(height.edit, subject_->height);
  // The record stores the position in this list (0 Unspecified, 1 Female, 2 Male), so reordering
  // the items would change what stored values mean.
  for (const wchar_t* item : {L"Unspecified", L"Female", L"Male"}) gender.AddString(item);
  gender.SetSelIndex(subject_->gender);
}

bool SubjectPage::CanClose() {
  if (!ExtLib::TabSubDlg::CanClose()) return false;
  // Every check stands above the first assignment; one moved below it could refuse the close with
  // the record half written.
  if (!FieldValid(age.edit) || !FieldValid(weight.edit) || !FieldValid(height.edit)) return false;
  subject_->name = name.GetString();
  subject_->age = GetIntField(age.edit);
  subject_->weight = GetIntField(weight.edit);
  subject_->height = GetIntField(height.edit);
  subject_->gender = gender.GetSelIndex();
  subject_->idNumber = idNumber.GetString();
  subject_->comments = comments.GetString();
  return true;
}

}  // namespace Oxavent
