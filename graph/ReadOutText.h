// Text of a cursor read-out: a prefix, the value in fixed notation and the
// units after a blank when there are any ("x = 12.5 s").
#pragma once

#include <string>

namespace GUILib {

// A value that would round to zero at `decimals` places is written as 0, so
// that no "-0.000" appears. Non-finite values are written as they are.
std::wstring ReadOutText(const wchar_t* prefix, double value, int decimals, const std::wstring& units);

}  // namespace GUILib
