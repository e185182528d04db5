// TColor: a COLORREF value, or one of the system colours, resolved when used.
#pragma once

#include "platform/win32/sysparams.h"
#include "platform/win32/types.h"

namespace OWL {

class TColor {
 public:
  TColor() = default;
  TColor(COLORREF value) : value_(value) {}
  TColor(int r, int g, int b) : value_(RGB(r, g, b)) {}

  // The colour of system colour index `index` (COLOR_WINDOW, ...), looked up when
  // the colour is used, so a changed system colour is followed.
  static TColor Sys(int index) {
    TColor c;
    c.sys_ = index;
    return c;
  }
  static const TColor Black;
  static const TColor White;

  bool IsSysColor() const { return sys_ >= 0; }
  COLORREF GetValue() const { return sys_ >= 0 ? COLORREF(GetSysColor(sys_)) : value_; }
  operator COLORREF() const { return GetValue(); }
  BYTE Red() const { return GetRValue(GetValue()); }
  BYTE Green() const { return GetGValue(GetValue()); }
  BYTE Blue() const { return GetBValue(GetValue()); }

 private:
  COLORREF value_ = 0;
  int sys_ = -1;
};

inline const TColor TColor::Black{RGB(0, 0, 0)};
inline const TColor TColor::White{RGB(255, 255, 255)};

}  // namespace OWL
