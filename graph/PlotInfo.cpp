/*
 * Drains two column enumerators into the trace's arrays and accepts them only as equally long,
 * non-empty columns.
 */
#include "graph/PlotInfo.h"

namespace GUILib {

namespace {

void ReadAll(IEnumFloatEx* e, std::vector<float>& out) {
  float buffer[kColumnReadBlock];
  for (;;) {
    int got = 0;
    // A short block does not end the loop: 40 values may come as 16, 16 and 8, then an empty read
    // stops it.
    if (FAILED(e->Next(kColumnReadBlock, buffer, &got)) || got <= 0) break;
    if (got > kColumnReadBlock) got = kColumnReadBlock;
    out.insert(out.end(), buffer, buffer + got);
  }
}

}  // namespace

bool PlotInfo::Load(IEnumFloatEx* x, IEnumFloatEx* y) {
  valid = false;
  if (!x || !y) return false;
  xValues.clear();
  yValues.clear();
  ReadAll(x, xValues);
  ReadAll(y, yValues);
  valid = xValues.size() == yValues.size() && !xValues.empty();
  return valid;
}

}  // namespace GUILib
