/*
 * Builds the plot names as std::wstring objects from the engine's constants, so that a view's
 * title can be compared with them to tell its kind.
 */
#include "windows/PlotKinds.h"

#include "engine/OxaventIds.h"

namespace Oxavent {

const std::wstring kVol_VO2Name = kVolVO2Name;
const std::wstring kVol_VCO2Name = kVolVCO2Name;
const std::wstring kVCO2_VO2Name = kVCO2VO2Name;
const std::wstring kRER_TimeName = kRERTimeName;
const std::wstring kREE_TimeName = kREETimeName;
const std::wstring kVO2_TimeName = kVO2TimeName;
const std::wstring kVCO2_TimeName = kVCO2TimeName;
const std::wstring kVol_TimeName = kVolTimeName;

}  // namespace Oxavent
