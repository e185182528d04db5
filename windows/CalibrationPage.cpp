// The Calibration page: timing and concentrations of the two gases, with a
// question when a gas's concentrations add up to more than 100 %.
#include "foundation/MessageBox.h"
#include "windows/SettingsPages.h"

namespace Oxavent {

namespace {
enum : int { kTemplate = 580 };

// Not at most 100 (a NaN included): the user is asked whether to accept.
bool AcceptSum(HWND owner, double o2, double co2, const wchar_t* question) {
  // 21 and 79 add up to exactly 100 and pass without a question, while 60 and 41 give 101 and ask.
  // Only a Yes accepts the sum.
  if (o2 + co2 <= 100) return true;
  return ShowMessageBox(owner, question, L"Gas Concentration Warning", MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}
}  // namespace

// The page keeps the pointer to the settings and not a copy: SetupWindow reads through it and
// CanClose writes through it, so the record must outlive the page. The limits given here are those
// of each field alone; the sum of a gas's two concentrations is checked in Validate.
CalibrationPage::CalibrationPage(OWL::TWindow* parent, CalibrationSettings* calibration, COxaventDoc* document,
                                 OWL::TModule* module)
    : ExtLib::TabSubDlg(parent, kTemplate, module),
      firstFlush(this, 581, 590, 0L, 60L),
      firstSample(this, 582, 591, 10L, 120L),
      firstO2(this, 583, 592, 0.0, 100.0),
      firstCO2(this, 584, 593, 0.0, 100.0),
      switchWait(this, 585, 594, 0L, 180L),
      secondFlush(this, 586, 595, 0L, 60L),
      secondSample(this, 587, 596, 10L, 120L),
      secondO2(this, 588, 597, 0.0, 100.0),
      secondCO2(this, 589, 598, 0.0, 100.0),
      calibration_(calibration),
      document_(document) {}

// The base call comes first, since the fields need their windows before values can be put in them.
void CalibrationPage::SetupWindow() {
  ExtLib::TabSubDlg::SetupWindow();
  const CalibrationSettings& c = *calibration_;
  SetIntField(firstFlush.edit, c.firstGasFlushTime);
  SetIntField(firstSample.edit, c.firstGasSampleTime);
  firstO2.edit.SetValue(c.firstGasO2Percent);
  firstCO2.edit.SetValue(c.firstGasCO2Percent);
  SetIntField(switchWait.edit, c.gasSwitchWaitTime);
  SetIntField(secondFlush.edit, c.secondGasFlushTime);
  SetIntField(secondSample.edit, c.secondGasSampleTime);
  secondO2.edit.SetValue(c.secondGasO2Percent);
  secondCO2.edit.SetValue(c.secondGasCO2Percent);
}

bool CalibrationPage::Validate() {
  bool valid = true;
  // FieldValid stands to the left of && so that it runs for every field, even after one has
  // failed.
  for (ValidatingEdit* e : std::initializer_list<ValidatingEdit*>{
           &firstFlush.edit, &firstSample.edit, &firstO2.edit, &firstCO2.edit, &switchWait.edit, &secondFlush.edit,
           &secondSample.edit, &secondO2.edit, &secondCO2.edit})
    valid = FieldValid(*e) && valid;
  // Both questions are asked whenever their sum is too high, whatever the rest gave.
  const bool first = AcceptSum(GetHandle(), firstO2.edit.GetValue(), firstCO2.edit.GetValue(),
                               L"The sum of the first gas concentrations exceeds 100%.\n"
                               L"Do you wish to accept these values?");
  const bool second = AcceptSum(GetHandle(), secondO2.edit.GetValue(), secondCO2.edit.GetValue(),
                                L"The sum of the second gas concentrations exceeds 100%.\n"
                                L"Do you wish to accept these values?");
  // This flag covers the fields only. A refused sum makes the result false but leaves the flag
  // false when all nine fields are good.
  invalidFields = !valid;
  return valid && first && second;
}

bool CalibrationPage::CanClose() {
  // Set beforehand so that a refusal by the base class, which returns before Validate runs, leaves
  // it true. Validate then overwrites it with its own finding.
  invalidFields = true;
  if (!ExtLib::TabSubDlg::CanClose() || !Validate()) return false;
  // Reached only when everything was accepted, so a refused close leaves the settings as they
  // were.
  CalibrationSettings& c = *calibration_;
  c.firstGasFlushTime = GetIntField(firstFlush.edit);
  c.firstGasSampleTime = GetIntField(firstSample.edit);
  c.firstGasO2Percent = firstO2.edit.GetValue();
  c.firstGasCO2Percent = firstCO2.edit.GetValue();
  c.gasSwitchWaitTime = GetIntField(switchWait.edit);
  c.secondGasFlushTime = GetIntField(secondFlush.edit);
  c.secondGasSampleTime = GetIntField(secondSample.edit);
  c.secondGasO2Percent = secondO2.edit.GetValue();
  c.secondGasCO2Percent = secondCO2.edit.GetValue();
  return true;
}

}  // namespace Oxavent
