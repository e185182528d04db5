/*
 * Fills the placeholders of a calibration text from one point. The mean and the standard deviation
 * share one power of ten, so a reader can compare them directly, and the spread decides how many
 * digits of the mean are shown.
 */
#include "engine/CalibrationText.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

#include "foundation/SIValue.h"

namespace Oxavent {

namespace {

// A template without the placeholder is left unchanged.
void ReplaceFirst(std::wstring& text, const wchar_t* placeholder, const std::wstring& value) {
  const std::size_t at = text.find(placeholder);
  if (at != std::wstring::npos) text.replace(at, std::wcslen(placeholder), value);
}

// floor(log10 |x|), 0 for 0.
int Magnitude(double x) { return x == 0 ? 0 : int(std::floor(std::log10(std::fabs(x)))); }

double Pow10(int exponent) {
  double p = 1;
  for (int i = 0; i < std::abs(exponent); ++i) p *= 10;
  return exponent < 0 ? 1 / p : p;
}

}  // namespace

std::wstring FormatPercent(double value) {
  std::wostringstream out;
  out.imbue(std::locale::classic());
  out << std::fixed << std::setprecision(2) << (std::fabs(value) < 0.005 ? 0.0 : value);
  return out.str();
}

void FormatCalibrationText(WYK::String& text, const CalibrationPoint& point) {
  std::wstring s(text.CStr(), std::size_t(text.GetLength()));
  ReplaceFirst(s, L"CHAN", std::to_wstring(point.channel));
  ReplaceFirst(s, L"NUM", point.gas == 0 ? L"first" : L"second");
  const std::wstring type(point.type.CStr(), std::size_t(point.type.GetLength()));
  ReplaceFirst(s, L"TYPE", type);

  SIValue mean(point.mean, std::wstring());
  const int e = mean.Exponent();
  const int t = Magnitude(mean.Mantissa());
  const int v = Magnitude(point.sdev / Pow10(e));
  std::wstring meanText;
  // A mean of 512.3 at exponent -3 with a deviation of 0.0021 gives t = 2 and v = 0, so 3 digits.
  // The minimum of 1 covers a deviation far larger than the mean.
  mean.FormatAt(meanText, e, std::max(t - v + 1, 1), false, std::wstring(), true);
  ReplaceFirst(s, L"MEAN", meanText);

  SIValue sdev(point.sdev, std::wstring());
  std::wstring sdevText;
  sdev.FormatAt(sdevText, e, 1, false, L"V", false);
  ReplaceFirst(s, L"SDEV", sdevText);

  std::wstring percent = FormatPercent(point.percentage);
  // Without a type no trailing space is added.
  if (!type.empty()) percent += L" " + type;
  ReplaceFirst(s, L"PERCENTAGE", percent);
  text = WYK::String(s);
}

}  // namespace Oxavent
