#include "windows/PlotKinds.h"

namespace Oxavent {

const std::wstring kVol_VO2Name = L"VE(BTPS) vs VO2";
const std::wstring kVol_VCO2Name = L"VE(BTPS) vs VCO2";
const std::wstring kVCO2_VO2Name = L"VCO2 vs VO2";
const std::wstring kRER_TimeName = L"RER vs Time";
const std::wstring kREE_TimeName = L"REE vs Time";
const std::wstring kVO2_TimeName = L"VO2 vs Time";
const std::wstring kVCO2_TimeName = L"VCO2 vs Time";
const std::wstring kVol_TimeName = L"VE(BTPS) vs Time";
const std::wstring kLogWindowName = L"Log Window";

}  // namespace Oxavent
