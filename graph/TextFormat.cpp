/*
 * Builds a font description for a DC and draws or measures text with it. The orientation must be
 * set before SetFont, which turns it into the font's angles; changing it later has no effect until
 * SetFont runs again. The drawing calls create a font from the description for each call.
 */
#include "graph/TextFormat.h"

#include <cstdlib>
#include <cwchar>

namespace GUILib {

TextFormat::TextFormat() : font{}, backColour(GetSysColor(COLOR_WINDOW)) {}

void TextFormat::SetFont(OWL::TDC& dc, const wchar_t* face, int, bool bold) {
  font = LOGFONTW{};
  font.lfCharSet = DEFAULT_CHARSET;
  if (face) {
    // At most 31 characters are copied into the zeroed description, so the face name stays
    // terminated.
    size_t n = std::min<size_t>(std::wcslen(face), LF_FACESIZE - 1);
    std::wmemcpy(font.lfFaceName, face, n);
  }
  // Nine points in device pixels: at 96 pixels per inch, 96 * 9 / 72 = 12.
  int h = dc.GetDeviceCaps(LOGPIXELSY) * 9 / 72;
  OWL::TPoint points[2] = {OWL::TPoint(0, h), OWL::TPoint(0, 0)};
  dc.DPtoLP(points, 2);
  // Subtracting the converted origin removes any viewport or window offset, and abs copes with an
  // upward y axis. The negative sign asks GDI for character height rather than cell height.
  font.lfHeight = -std::abs(points[0].y - points[1].y);
  font.lfWeight = bold ? FW_BOLD : FW_DONTCARE;
  font.lfItalic = 0;
  font.lfUnderline = 0;
  int escapement = 0;
  // GDI angles are in tenths of a degree, counterclockwise, so 900 is a quarter turn.
  switch (orientation) {
    case kTextUp: escapement = 900; break;
    case kTextDown: escapement = -900; break;
    case kTextUpsideDown: escapement = 1800; break;
    default: break;
  }
  font.lfEscapement = escapement;
  font.lfOrientation = escapement;
}

bool TextFormat::TextOut(OWL::TDC& dc, const OWL::TPoint& point, const std::wstring& text) {
  OWL::TFont f(font);
  // The previous font is selected back before f is destroyed, as a GDI font must not be deleted
  // while selected in a DC.
  HGDIOBJ oldFont = ::SelectObject(dc, f.GetHandle());
  COLORREF oldText = ::SetTextColor(dc, textColour);
  COLORREF oldBack = ::SetBkColor(dc, backColour);
  ::SetBkMode(dc, bkMode);
  ::SetTextAlign(dc, textAlign);
  bool ok = ::TextOutW(dc, point.x, point.y, text.c_str(), int(text.size()));
  ::SelectObject(dc, oldFont);
  ::SetTextColor(dc, oldText);
  ::SetBkColor(dc, oldBack);
  return ok;
}

bool TextFormat::DrawText(OWL::TDC& dc, const OWL::TRect& rect, const std::wstring& text, UINT format) {
  OWL::TFont f(font);
  HGDIOBJ oldFont = ::SelectObject(dc, f.GetHandle());
  ::SetTextColor(dc, textColour);
  ::SetBkColor(dc, backColour);
  ::SetTextAlign(dc, 0);
  ::SetBkMode(dc, bkMode);
  OWL::TRect r = rect;
  bool ok = ::DrawTextW(dc, text.c_str(), int(text.size()), &r, format) != 0;
  ::SelectObject(dc, oldFont);
  return ok;
}

bool TextFormat::MeasureText(OWL::TDC& dc, OWL::TRect& rect, const std::wstring& text, UINT format) {
  OWL::TFont f(font);
  HGDIOBJ oldFont = ::SelectObject(dc, f.GetHandle());
  // DT_CALCRECT makes DrawTextW adjust rect itself, so the caller's rectangle supplies the width
  // for wrapping and receives the result.
  bool ok = ::DrawTextW(dc, text.c_str(), int(text.size()), &rect, format | DT_CALCRECT) != 0;
  ::SelectObject(dc, oldFont);
  return ok;
}

}  // namespace GUILib
