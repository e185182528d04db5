// One trace of the graph window: its drawing object, the two columns as last
// read and the enumerators they came from.
#pragma once

#include <string>
#include <vector>

#include "foundation/InterfacePtr.h"
#include "foundation/SmartPtr.h"
#include "graph/DataPlotXY.h"
#include "platform/host/IEnumFloatEx.h"

namespace GUILib {

inline constexpr COLORREF kDefaultPlotColour = 255;
inline constexpr int kColumnReadBlock = 16;

struct PlotInfo {
  RefCountPtr<DataPlotXY> plot;
  std::vector<float> xValues;
  std::vector<float> yValues;
  ReleaseInterfacePtr<IEnumFloatEx> xEnum;
  ReleaseInterfacePtr<IEnumFloatEx> yEnum;
  COLORREF colour = kDefaultPlotColour;
  std::wstring name;
  bool valid = false;

  // Reads both enumerators from where they stand to their end into the value
  // arrays; valid when both gave the same number of values, at least one.
  bool Load(IEnumFloatEx* x, IEnumFloatEx* y);
};

}  // namespace GUILib
