// SystemParametersInfoW for the settings callers ask.
#include "platform/win32/monitor.h"
#include "platform/win32/wm_internal.h"

// Apart from the work area the answers are constants. Each handled action needs a param of the
// type it writes, and a null one gives FALSE; unknown actions also give FALSE and write nothing.
BOOL SystemParametersInfoW(UINT action, UINT, PVOID param, UINT) {
  switch (action) {
    case SPI_GETWORKAREA: {
      if (!param) return FALSE;
      // The first monitor in the table supplies the work area, with a fixed 1920 by 1040 when
      // there is none.
      auto mons = win32::display::Monitors();
      *static_cast<RECT*>(param) = mons.empty() ? RECT{0, 0, 1920, 1040} : mons.front().workArea;
      return TRUE;
    }
    case SPI_GETTOOLTIPANIMATION:
    case SPI_GETTOOLTIPFADE:
    case SPI_GETMENUANIMATION:
    case SPI_GETCOMBOBOXANIMATION:
    case SPI_GETDRAGFULLWINDOWS:
      if (!param) return FALSE;
      *static_cast<BOOL*>(param) = TRUE;
      return TRUE;
    case SPI_GETWHEELSCROLLLINES:
      if (!param) return FALSE;
      *static_cast<UINT*>(param) = 3;
      return TRUE;
    case SPI_GETKEYBOARDCUES:
    case SPI_GETHIGHCONTRAST:
    case SPI_GETFLATMENU:
      if (!param) return FALSE;
      *static_cast<BOOL*>(param) = FALSE;
      return TRUE;
    default: return FALSE;
  }
}
