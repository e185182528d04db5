// The six pages of the settings dialog. Each page fills its controls from its
// part of the dialog's copy of the settings in SetupWindow and writes them
// back in CanClose; a page whose fields are not valid answers false and leaves
// the copy untouched.
#pragma once

#include <memory>
#include <vector>

#include "controls/DialogBase.h"
#include "controls/ErrorProvider.h"
#include "controls/StringEdit.h"
#include "controls/ValidatingEdit.h"
#include "engine/OxaventSettingsRecord.h"

namespace Oxavent {

class COxaventDoc;

// A numeric field's text parses completely and its range validator accepts it.
bool FieldValid(ValidatingEdit& edit);
void SetIntField(OWL::TEdit& edit, int value);
// The decimal value of the first 29 characters (0 when none), within 32 bits.
int GetIntField(const OWL::TEdit& edit);

// A validating edit with its error mark beside it.
template <class Edit>
struct MarkedField {
  template <class... Range>
  MarkedField(OWL::TWindow* page, int editId, int markId, Range... range)
      : edit(page, editId, range...), mark(page, markId) {
    edit.SetErrorProvider(&mark);
  }
  Edit edit;
  WYKControls::ErrorProvider mark;
};

// Why a page last refused to close: invalid fields (the pages without this
// always refuse for that), or a reason the page has told the user itself.
struct RefusalReason {
  bool invalidFields = true;
};

class PreferencesPage : public ExtLib::TabSubDlg {
 public:
  PreferencesPage(OWL::TWindow* parent, OxaventSettingsRecord* record, COxaventDoc* document,
                  OWL::TModule* module = nullptr);
  void SetupWindow() override;
  bool CanClose() override;
  bool DialogProc(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
  void CmOn() { enabled_ = true; }
  void CmOff() { enabled_ = false; }

  OWL::TRadioButton on, off;
  MarkedField<DoubleEdit> averagingTime, recordingTime;
  OWL::TCheckBox relativeToWeight;

 private:
  OxaventSettingsRecord* record_;
  COxaventDoc* document_;
  bool enabled_ = false;
};

class SubjectPage : public ExtLib::TabSubDlg {
 public:
  SubjectPage(OWL::TWindow* parent, SubjectDetails* subject, COxaventDoc* document, OWL::TModule* module = nullptr);
  void SetupWindow() override;
  bool CanClose() override;

  StringEdit name;
  MarkedField<IntEdit> age, weight, height;
  OWL::TComboBox gender;
  StringEdit idNumber, comments;

 private:
  SubjectDetails* subject_;
  COxaventDoc* document_;
};

class EnvironmentPage : public ExtLib::TabSubDlg, public RefusalReason {
 public:
  EnvironmentPage(OWL::TWindow* parent, EnvironmentSettings* environment, COxaventDoc* document,
                  const ChannelSettings* channels, OWL::TModule* module = nullptr);
  void SetupWindow() override;
  bool CanClose() override;
  bool DialogProc(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
  void EvMeasuringChange();
  void EvTemperatureUnitChange();
  void UpdateNote();

  // The range of both temperature fields for a unit (none selected: Celsius).
  struct Range {
    double min, max;
  };
  static Range TemperatureRange(int unit);

  OWL::TComboBox measuring, temperatureUnit;
  MarkedField<DoubleEdit> pressure, humidity, airTemperature, breathTemperature;
  OWL::TStatic airUnit, breathUnit;
  StringEdit note;

 private:
  EnvironmentSettings* environment_;
  COxaventDoc* document_;
  const ChannelSettings* channels_;
};

class HardwarePage : public ExtLib::TabSubDlg {
 public:
  HardwarePage(OWL::TWindow* parent, ChannelSettings* channels, COxaventDoc* document,
               OWL::TModule* module = nullptr);
  void SetupWindow() override;
  bool CanClose() override;
  bool DialogProc(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
  void EvSetupChange();
  void EvTemperatureChange() { ReadControls(); }
  // Refills the four channel lists: the recording's channels, then, for each
  // stored number outside them, one "missing N" item (N from 1).
  void FillChannelLists();
  void WriteControls();
  void ReadControls();
  // The first item whose data is the value; -1 when none.
  static int FindItemByData(const OWL::TComboBox& combo, LPARAM data);

  OWL::TComboBox setup, flow, o2, co2, temperature;

 private:
  ChannelSettings* channels_;
  COxaventDoc* document_;
};

class CalibrationPage : public ExtLib::TabSubDlg, public RefusalReason {
 public:
  CalibrationPage(OWL::TWindow* parent, CalibrationSettings* calibration, COxaventDoc* document,
                  OWL::TModule* module = nullptr);
  void SetupWindow() override;
  bool CanClose() override;
  bool Validate();

  MarkedField<IntEdit> firstFlush, firstSample;
  MarkedField<DoubleEdit> firstO2, firstCO2;
  MarkedField<IntEdit> switchWait, secondFlush, secondSample;
  MarkedField<DoubleEdit> secondO2, secondCO2;

 private:
  CalibrationSettings* calibration_;
  COxaventDoc* document_;
};

class ReportPage : public ExtLib::TabSubDlg {
 public:
  ReportPage(OWL::TWindow* parent, ReportOptions* options, COxaventDoc* document, OWL::TModule* module = nullptr);
  void SetupWindow() override;
  bool CanClose() override;

  OWL::TCheckBox subjectDetails, environment, calibration, allViews;

 private:
  ReportOptions* options_;
  COxaventDoc* document_;
};

}  // namespace Oxavent
