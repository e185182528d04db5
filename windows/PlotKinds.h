// The names of the eight plot kinds: each is the window's title and its view
// name.
#pragma once

#include <string>

namespace Oxavent {

extern const std::wstring kVol_VO2Name;
extern const std::wstring kVol_VCO2Name;
extern const std::wstring kVCO2_VO2Name;
extern const std::wstring kRER_TimeName;
extern const std::wstring kREE_TimeName;
extern const std::wstring kVO2_TimeName;
extern const std::wstring kVCO2_TimeName;
extern const std::wstring kVol_TimeName;

}  // namespace Oxavent
