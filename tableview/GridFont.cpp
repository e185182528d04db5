/*
 * Makes a ten-point font scaled to a device context, and draws a one-pixel raised edge with pens
 * it creates and deletes itself.
 */
#include "tableview/GridFont.h"

#include <cwchar>

#include "platform/win32/sysparams.h"

namespace TVF_Grid {

GridFont& CreateGridFont(GridFont& font, HDC dc, bool bold) {
  // At 96 dots per inch this is MulDiv(10, 96, 72) = 13 pixels; the extents below turn pixels into
  // logical units.
  int height = MulDiv(10, GetDeviceCaps(dc, LOGPIXELSY), 72);
  SIZE window{1, 1}, viewport{1, 1};
  GetWindowExtEx(dc, &window);
  GetViewportExtEx(dc, &viewport);
  if (viewport.cx) height = MulDiv(height, window.cx, viewport.cx);

  LOGFONTW gui{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY ? OUT_DEFAULT_PRECIS : OUT_TT_ONLY_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = FF_SWISS | VARIABLE_PITCH;
  // lf starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name stays
  // terminated.
  std::wcsncpy(lf.lfFaceName, gui.lfFaceName, LF_FACESIZE - 1);
  font.font = std::make_unique<OWL::TFont>(lf);
  GetTextMetricsW(dc, &font.metrics);
  return font;
}

void DrawRaisedFrame(HDC dc, const RECT& r) {
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HGDIOBJ old = SelectObject(dc, light);
  MoveToEx(dc, r.right - 1, r.top, nullptr);
  LineTo(dc, r.left, r.top);
  LineTo(dc, r.left, r.bottom - 1);
  SelectObject(dc, old);
  DeleteObject(light);
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  old = SelectObject(dc, shadow);
  // Continues from the bottom left corner, where the last LineTo ended: the DC keeps its position
  // across pen changes.
  LineTo(dc, r.right - 1, r.bottom - 1);
  LineTo(dc, r.right - 1, r.top);
  SelectObject(dc, old);
  DeleteObject(shadow);
}

}  // namespace TVF_Grid
