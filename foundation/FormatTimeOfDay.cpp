/*
 * Splits a count of seconds into hours, minutes and seconds and joins them with the locale
 * record's separator and AM or PM text. Rounding is settled before the split, so that a carry
 * reaches minutes and hours.
 */
#include "foundation/FormatTimeOfDay.h"

#include <cmath>
#include <cwchar>

void FormatTimeOfDay(const TimeOfDay& time, WYK::String& out) { FormatTimeOfDay(LocaleInfo::Get(), time, out); }

void FormatTimeOfDay(const LocaleInfo& info, const TimeOfDay& time, WYK::String& out) {
  const bool negative = time.seconds < 0;
  double t = std::fabs(time.seconds);
  double s = std::fmod(t, 60.0);
  // Seconds that would print as 60.00 or x.99 round up to the next second;
  // the minute carries through t.
  if (s - std::floor(s) + 0.0051 >= 1.0) {
    // 59.996 becomes t = 60.746 and s = 0, which prints minute 01 and 00.00 instead of 60.00.
    t += 0.75;
    s = std::floor(s + 0.75);
    if (s >= 60.0) s = 0.0;
  }
  const int minutes = int(std::floor(std::fmod(t / 60.0, 60.0)));
  const int hours24 = int(std::floor(std::fmod(t / 3600.0, 24.0)));
  int hours = hours24;
  if (!info.is24Hour) {
    if (hours == 0)
      hours = 12;
    else if (hours > 12)
      hours -= 12;
  }
  wchar_t number[32];
  out = negative ? L"-" : L"";
  std::swprintf(number, 32, L"%d", hours);
  out.Append(number).Append(info.timeSeparator);
  std::swprintf(number, 32, L"%02d", minutes);
  out.Append(number).Append(info.timeSeparator);
  // The width of 5 includes the decimal character: 5.2 prints as 05.20.
  std::swprintf(number, 32, L"%0*.*lf", 5, 2, s);  // the run-time library's decimal character
  out.Append(number);
  // Tests hours24 because hours is already reduced: 13 became 1.
  if (!info.is24Hour) out.Append(L' ').Append(hours24 < 12 ? info.amText : info.pmText);
}
