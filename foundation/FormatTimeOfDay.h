// A time of day as the user's time text: hours without padding, minutes in two
// digits, seconds with two decimals, the user's time separator, and in 12-hour
// mode a blank and the AM or PM text. Negative times get a "-".
#pragma once

#include "foundation/LocaleInfo.h"
#include "foundation/WYKString.h"

struct TimeOfDay {
  double seconds;  // since midnight; may be negative
};

// With the process's locale record.
void FormatTimeOfDay(const TimeOfDay& time, WYK::String& out);
void FormatTimeOfDay(const LocaleInfo& info, const TimeOfDay& time, WYK::String& out);
