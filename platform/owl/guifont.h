// The framework's stock interface fonts: the default GUI font that controls
// fall back on, and the font of gadget windows and their popups. Each object
// owns its own font made from the system's interface font.
#pragma once

#include "platform/owl/gdiobjects.h"

namespace OWL {

class TDefaultGUIFont2 : public TFont {
 public:
  TDefaultGUIFont2();
  // The face and height the font is made with (8-point "MS Shell Dlg 2" at 96 DPI).
  static LOGFONTW LogFont();
};

class TGadgetWindowFont2 : public TFont {
 public:
  TGadgetWindowFont2();
};

}  // namespace OWL
