// The layout settings every pixel map keeps: its option, the gaps before blocks
// and the ratio of pixels to positions. The map marks itself dirty on a change.
#pragma once

#include "platform/host/IRecordDataPixMap.h"

namespace GUILib {

struct PixMapSettings {
  int option = 0;
  int firstGap = 0;
  int plainGap = 0;
  int markedGap = 0;
  LONGLONG ratio[2] = {1, 1};
  double ratioValue = 1.0;

  // kind: PixGapKind; any other kind is E_INVALIDARG.
  HRESULT SetGap(int kind, int pixels) {
    switch (kind) {
      case kPixGapFirst:
        firstGap = pixels;
        return S_OK;
      case kPixGapPlain:
        plainGap = pixels;
        return S_OK;
      case kPixGapMarked:
        markedGap = pixels;
        return S_OK;
      default:
        return E_INVALIDARG;
    }
  }
  // A zero denominator is E_INVALIDARG and changes nothing.
  HRESULT SetRatio(const LONGLONG* r) {
    if (!r) return E_POINTER;
    if (r[1] == 0) return E_INVALIDARG;
    ratio[0] = r[0];
    ratio[1] = r[1];
    ratioValue = double(r[0]) / double(r[1]);
    return S_OK;
  }
  HRESULT GetRatio(LONGLONG* r) const {
    if (!r) return E_POINTER;
    r[0] = ratio[0];
    r[1] = ratio[1];
    return S_OK;
  }
};

}  // namespace GUILib
