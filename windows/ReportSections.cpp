// The framed text sections of the report's first page and the wrapping of the
// subject's comments.
#include <cwctype>
#include <sstream>

#include "engine/COxaventDoc.h"
#include "engine/CalibrationText.h"
#include "engine/ChannelChecks.h"
#include "engine/ModuleMessage.h"
#include "foundation/FormatTimeOfDay.h"
#include "platform/owl/gdiobjects.h"
#include "resources/resource.h"
#include "windows/ReportPrintout.h"

namespace Oxavent {

namespace {

const wchar_t* const kFaceName = L"Arial";
const wchar_t* const kTab = L"\t";
const wchar_t* const kBlank = L" ";

const wchar_t* GenderText(int gender) {
  switch (gender) {
    case 0: return L"Unknown";
    case 1: return L"Female";
    case 2: return L"Male";
    // A number outside 0 to 2 prints as nothing, while 0 prints as Unknown.
    default: return L"";
  }
}

const wchar_t* TemperatureSymbol(int unit) {
  switch (unit) {
    case Celsius: return kCelsiusSymbol;
    case Fahrenheit: return kFahrenheitSymbol;
    case Kelvin: return kKelvinSymbol;
    default: return L"";
  }
}

// A null CStr becomes an empty string, since building a std::wstring from a null pointer is
// undefined.
std::wstring Text(const WYK::String& s) { return s.CStr() ? std::wstring(s.CStr()) : std::wstring(); }

}  // namespace

void WrapText(OWL::TDC& dc, GUILib::TextFormat& format, int width, std::wstring& text) {
  OWL::TFont font(format.font);
  // The font must be selected while the words are measured, and the old one put back before the
  // local font is destroyed on return.
  HGDIOBJ old = ::SelectObject(dc, font.GetHandle());
  WrapText(
      [&dc](const std::wstring& word) {
        SIZE extent{0, 0};
        ::GetTextExtentPoint32W(dc, word.c_str(), int(word.size()), &extent);
        return int(extent.cx);
      },
      width, text);
  ::SelectObject(dc, old);
}

void WrapText(const std::function<int(const std::wstring&)>& extentOf, int width, std::wstring& text) {
  std::wstring out;
  int x = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::iswspace(text[i])) ++i;
    size_t end = i;
    while (end < text.size() && !std::iswspace(text[end])) ++end;
    // Only white space was left after the last word.
    if (end == i) break;
    const std::wstring word = text.substr(i, end - i) + kBlank;
    const int extent = extentOf(word);
    // The blank counts in the width. With width 100 and words of 40, 30, 35 and 20, x runs 40, 70,
    // 105: the third word starts a new line with x at 35, and the fourth takes it to 55. A word of
    // 100 or more gets a line to itself and is not split.
    x += extent;
    if (x < width) {
      out += word;
    } else {
      out += L"\n";
      out += word;
      x = extent;
    }
    i = end;
  }
  text = std::move(out);
}

// Gives the selection's start and end as times of day joined by "to". A missing object or a failed
// lookup gives "No Selection", even if the start was already formatted, so half a range is not
// printed.
std::wstring ReportPrintout::SelectionText() {
  static const std::wstring kNone = L"No Selection";
  if (!doc) return kNone;
  ReleaseInterfacePtr<ITarvikSelection> selection(doc->GetSelection());
  ReleaseInterfacePtr<ITarvikRecording> recording(doc->GetRecording());
  SHORT has = 0;
  if (!selection || FAILED(selection->HasSelection(&has)) || !has) return kNone;
  RecordPosition start{}, end{};
  if (!recording || FAILED(selection->GetSelection(&start, &end))) return kNone;
  std::wstring text;
  for (const RecordPosition* at : {&start, &end}) {
    RecordIndex index{};
    double seconds = 0;
    if (FAILED(recording->LocatePosition(at, &index)) || FAILED(recording->GetTimeOfDay(&index, &seconds)))
      return kNone;
    WYK::String time;
    FormatTimeOfDay(TimeOfDay{seconds}, time);
    if (!text.empty()) text += L" to ";
    text += Text(time);
  }
  return text;
}

std::wstring ReportPrintout::GeneralText() {
  const OxaventSettingsRecord* s = Settings();
  std::wostringstream out;
  out << L"General Details\n\n";
  out << L"Data Selection:" << kTab << SelectionText() << L"\n";
  out << L"Averaging Time:" << kTab << (s ? s->averagingTime : 0.0) << kBlank << L"s" << L"\n";
  return out.str();
}

std::wstring ReportPrintout::SubjectText(OWL::TDC& dc, int boxWidth) {
  // Settings is used here without a test: DrawSection returns before this point when there are
  // none. EnvironmentText and CalibrationText rely on the same check.
  const SubjectDetails& d = Settings()->subject;
  GUILib::TextFormat format;
  // The font must match the one DrawSection uses, or lines broken here would not fit the box when
  // drawn.
  format.SetFont(dc, kFaceName, 0, false);
  std::wstring comments = Text(d.comments);
  // The text is drawn inset by the gap: wrapped to what is left of the box.
  WrapText(dc, format, boxWidth - kReportGap, comments);
  std::wostringstream out;
  out << L"Subject Details\n\n";
  out << L"Name:" << kTab << Text(d.name) << L"\n";
  out << L"Age:" << kTab << d.age << L" years\n";
  out << L"Weight: " << kTab << d.weight << L" kg\n";
  out << L"Height:" << kTab << d.height << L" cm\n";
  out << L"Gender: " << kTab << GenderText(d.gender) << L"\n";
  out << L"ID Number:" << kTab << Text(d.idNumber) << L"\n";
  out << L"Comments:\n";
  out << comments << L"\n";
  return out.str();
}

std::wstring ReportPrintout::EnvironmentText() {
  const EnvironmentSettings& e = Settings()->environment;
  const wchar_t* unit = TemperatureSymbol(e.temperatureUnit);
  std::wostringstream out;
  out << L"Environment Details\n\n";
  out << L"Volume Type:" << kTab << (e.volumeType == Inspired ? L"Inspired" : L"Expired") << L"\n";
  out << L"Atmospheric Pressure:" << kTab << e.pressure << kBlank << L"mmHg" << L"\n";
  // The humidity is held as a fraction: 0.5 prints as 50%.
  out << L"Atmospheric Humidity:" << kTab << e.humidity * 100 << L"%" << L"\n";
  out << L"Atmospheric Temperature:" << kTab << e.airTemperature << kBlank << unit << L"\n";
  out << L"Breath Temperature:" << kTab << e.breathTemperature << kBlank << unit << L"\n";
  return out.str();
}

std::wstring ReportPrintout::CalibrationText() {
  const OxaventSettingsRecord* s = Settings();
  std::wostringstream out;
  out << L"Calibration Details\n\n";
  // Without points the calibrated flag is not looked at, so neither the success nor the failure
  // text appears.
  if (s->calibrationPoints.empty()) {
    out << L"No calibration has been performed.\n";
    return out.str();
  }
  for (const CalibrationPoint& point : s->calibrationPoints) {
    // The line is loaded anew for each point, since FormatCalibrationText fills in the loaded text
    // itself.
    WYK::String line = LoadModuleString(IDS_CAL_POINT_LINE);
    FormatCalibrationText(line, point);
    out << Text(line) << L"\n";
  }
  out << L"\n";
  if (s->calibrated) {
    out << Text(LoadModuleString(IDS_CAL_SUCCESSFUL)) << L"\n";
  } else {
    out << Text(LoadModuleString(IDS_CAL_FAILED)) << L"\n";
    out << Text(LoadModuleString(IDS_CAL_RESOLUTION)) << L"\n";
  }
  return out.str();
}

OWL::TRect ReportPrintout::DrawSection(OWL::TDC& dc, const OWL::TRect& rect, Section section, bool draw) {
  // Without settings the box is empty and sits at the top of rect, so a caller that stacks boxes
  // still gets a usable bottom.
  if (!Settings()) return OWL::TRect(rect.left, rect.top, rect.right, rect.top);
  std::wstring text;
  switch (section) {
    case kGeneral: text = GeneralText(); break;
    case kSubject: text = SubjectText(dc, rect.Width()); break;
    case kEnvironment: text = EnvironmentText(); break;
    case kCalibration: text = CalibrationText(); break;
  }
  // The calibration lines use the default tab stops; the other sections set their own at 14
  // characters.
  const UINT format = section == kCalibration ? UINT(DT_EXPANDTABS) : kSectionFormat;
  GUILib::TextFormat textFormat;
  textFormat.SetFont(dc, kFaceName, 0, false);
  // Measured without tab stops: their length shares bits with DT_CALCRECT.
  OWL::TRect box = rect;
  // Only the height of the measurement is kept. The sides are put back to those of rect, so
  // stacked boxes are equally wide whatever their text.
  textFormat.MeasureText(dc, box, text, 0);
  box.left = rect.left;
  box.right = rect.right;
  // A box never reaches below its limit (the page number's band).
  box.bottom = std::min(box.bottom, rect.bottom);
  // If the limit lies above the top, say top 500 and limit 480, the box becomes empty instead of
  // inverted.
  if (box.bottom < box.top) box.bottom = box.top;
  // Planning stops here, with the same box that drawing would return.
  if (!draw) return box;

  // The clip cuts off text that runs past the box. RestoreDC undoes it before the frame is drawn,
  // so the narrowed clip does not reach later sections or plots.
  const int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
  textFormat.DrawText(dc, OWL::TRect(box.left + kReportGap, box.top, box.right, box.bottom), text, format);
  ::RestoreDC(dc, saved);
  OWL::TBrush black(RGB(0, 0, 0));
  ::FrameRect(dc, &box, black);
  return box;
}

}  // namespace Oxavent
