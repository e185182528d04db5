/*
 * Builds both font classes from one LOGFONT, so they share face, height and weight.
 */
#include "platform/owl/guifont.h"

#include <cwchar>

namespace OWL {

LOGFONTW TDefaultGUIFont2::LogFont() {
  LOGFONTW lf{};
  // A negative height means character height without internal leading: 8 points at 96 DPI are 8 *
  // 96 / 72 = 10.67, rounded to 11.
  lf.lfHeight = -11;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::wcsncpy(lf.lfFaceName, L"MS Shell Dlg 2", LF_FACESIZE - 1);
  return lf;
}

TDefaultGUIFont2::TDefaultGUIFont2() : TFont(LogFont()) {}

TGadgetWindowFont2::TGadgetWindowFont2() : TFont(TDefaultGUIFont2::LogFont()) {}

}  // namespace OWL
