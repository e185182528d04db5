// The Environment page: what the flow channel measures, the temperature unit,
// pressure, humidity and the two temperatures, with a note on how the
// temperature is used for the chosen channel set-up.
#include "engine/GasFormulas.h"
#include "engine/ModuleMessage.h"
#include "foundation/FormatStream.h"
#include "foundation/MessageBox.h"
#include "windows/SettingsPages.h"

namespace Oxavent {

namespace {
enum : int { kTemplate = 520, kMeasuring = 521, kPressure = 522, kPressureMark = 523, kAir = 524, kAirMark = 525,
             kBreath = 526, kBreathMark = 527, kHumidity = 528, kHumidityMark = 529, kUnit = 530, kAirUnit = 531,
             kBreathUnit = 532, kNote = 824 };
enum : unsigned { kIgnoredNote = 400, kFallbackNote = 401, kBreathPrefix = 402, kAirPrefix = 413,
                  kPressureTooLow = 414 };

// Indexed by the selection of the unit list, which is also the number stored as temperatureUnit.
// The order must therefore agree with the unit numbers that TemperatureRange and ToCelsius take.
const wchar_t* const kUnitTexts[] = {L"°C", L"°F", L"K"};
}  // namespace

// The three ranges are the same span in different units: -250 °C is -250 * 1.8 + 32 = -418 °F, and
// 250 °C is 250 + 273.15 = 523.15 K. Celsius and a list without a selection (-1) both take the
// default.
EnvironmentPage::Range EnvironmentPage::TemperatureRange(int unit) {
  switch (unit) {
    case Fahrenheit: return {-418, 482};
    case Kelvin: return {23.149999999999977, 523.15};
    default: return {-250, 250};
  }
}

// The temperature fields start with the Celsius limits; SetupWindow replaces them through
// EvTemperatureUnitChange once the stored unit is selected.
EnvironmentPage::EnvironmentPage(OWL::TWindow* parent, EnvironmentSettings* environment, COxaventDoc* document,
                                 const ChannelSettings* channels, OWL::TModule* module)
    : ExtLib::TabSubDlg(parent, kTemplate, module),
      measuring(this, kMeasuring),
      temperatureUnit(this, kUnit),
      pressure(this, kPressure, kPressureMark, 0.0, 10000.0),
      humidity(this, kHumidity, kHumidityMark, 0.0, 200.0),
      airTemperature(this, kAir, kAirMark, -250.0, 250.0),
      breathTemperature(this, kBreath, kBreathMark, -250.0, 250.0),
      airUnit(this, kAirUnit),
      breathUnit(this, kBreathUnit),
      note(this, kNote),
      environment_(environment),
      document_(document),
      channels_(channels) {}

void EnvironmentPage::SetupWindow() {
  ExtLib::TabSubDlg::SetupWindow();
  measuring.AddString(L"Expired");
  measuring.AddString(L"Inspired");
  // The selection index is itself the stored volume type, so the two strings must stay in the
  // order of those numbers.
  measuring.SetSelIndex(environment_->volumeType);
  for (const wchar_t* unit : kUnitTexts) temperatureUnit.AddString(unit);
  temperatureUnit.SetSelIndex(environment_->temperatureUnit);
  pressure.edit.SetValue(environment_->pressure);
  // The record holds humidity as a fraction and the field shows percent: 0.5 appears as 50.
  // CanClose divides by 100 again.
  humidity.edit.SetValue(environment_->humidity * 100);
  airTemperature.edit.SetValue(environment_->airTemperature);
  breathTemperature.edit.SetValue(environment_->breathTemperature);
  // Selecting an item from code sends no CBN_SELCHANGE, so both handlers are called here to bring
  // labels, limits, enabled fields and note into line with the stored choices.
  EvTemperatureUnitChange();
  EvMeasuringChange();
}

bool EnvironmentPage::DialogProc(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
    if (LOWORD(wParam) == kMeasuring) EvMeasuringChange();
    if (LOWORD(wParam) == kUnit) EvTemperatureUnitChange();
  }
  // The base class still gets the message after the handlers have run, and it alone sets the
  // result.
  return ExtLib::TabSubDlg::DialogProc(message, wParam, lParam, result);
}

void EnvironmentPage::EvTemperatureUnitChange() {
  const int unit = temperatureUnit.GetSelIndex();
  // No selection gives -1, which must not be used as an index; the labels are then empty.
  const wchar_t* text = unit >= 0 && unit < 3 ? kUnitTexts[unit] : L"";
  airUnit.SetText(text);
  breathUnit.SetText(text);
  const Range r = TemperatureRange(unit);
  // Only the limits and labels follow the unit; the numbers in the two fields are not converted
  // here.
  airTemperature.edit.SetRange(r.min, r.max);
  breathTemperature.edit.SetRange(r.min, r.max);
}

void EnvironmentPage::EvMeasuringChange() {
  // Inspired volumes take the air temperature and humidity, expired ones the breath temperature. A
  // disabled field keeps its value and is still validated and saved by CanClose.
  const bool inspired = measuring.GetSelIndex() == Inspired;
  EnableWindow(airTemperature.edit.GetHandle(), inspired);
  EnableWindow(humidity.edit.GetHandle(), inspired);
  EnableWindow(breathTemperature.edit.GetHandle(), !inspired);
  UpdateNote();
}

void EnvironmentPage::UpdateNote() {
  // The prefix names the temperature that belongs to the current choice, so the note has to be
  // rebuilt whenever the measuring list changes.
  const WYK::String prefix = LoadModuleString(measuring.GetSelIndex() == Inspired ? kAirPrefix : kBreathPrefix);
  std::wstring text;
  // Automatic set-up is tested first and gets its note whatever the temperature channel is.
  // Otherwise a note appears only if a channel is set; with -1, the constant, the text stays empty
  // and clears the old note.
  if (channels_->channelSetup == Automatic)
    text = std::wstring(prefix.CStr()) + LoadModuleString(kFallbackNote).CStr();
  else if (channels_->temperatureChannel != -1)
    text = std::wstring(prefix.CStr()) + LoadModuleString(kIgnoredNote).CStr();
  note.SetText(text);
}

bool EnvironmentPage::CanClose() {
  invalidFields = true;
  if (!ExtLib::TabSubDlg::CanClose()) return false;
  bool valid = true;
  for (ValidatingEdit* e : std::initializer_list<ValidatingEdit*>{&pressure.edit, &humidity.edit,
                                                                  &airTemperature.edit, &breathTemperature.edit})
    valid = FieldValid(*e) && valid;  // disabled fields too
  // invalidFields is still true here, which marks the refusal as one caused by the fields.
  if (!valid) return false;
  // Inspired volumes are brought to body conditions over pressure - PH2O(breath
  // temperature): a pressure at or below the vapour pressure has no meaning.
  if (measuring.GetSelIndex() == Inspired) {
    // The breath temperature is in the unit now selected, not the stored one, and is converted to
    // Celsius for the formula.
    const double vapour =
        WaterVapourPressure(ToCelsius(breathTemperature.edit.GetValue(), temperatureUnit.GetSelIndex()));
    // Written as a negated comparison so that a NaN on either side is refused too.
    if (!(pressure.edit.GetValue() > vapour)) {
      invalidFields = false;  // told in its own message
      WYK::OFormatStringStream message(LoadModuleString(kPressureTooLow));
      message << vapour;
      message.NextArg();
      ShowMessageBox(GetHandle(), message.str().CStr(), LoadModuleString(200).CStr(), MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  }
  // The record is written only after every check has passed, so a refused close changes nothing in
  // it.
  environment_->volumeType = measuring.GetSelIndex();
  environment_->temperatureUnit = temperatureUnit.GetSelIndex();
  environment_->pressure = pressure.edit.GetValue();
  environment_->humidity = humidity.edit.GetValue() / 100;
  environment_->airTemperature = airTemperature.edit.GetValue();
  environment_->breathTemperature = breathTemperature.edit.GetValue();
  return true;
}

}  // namespace Oxavent
