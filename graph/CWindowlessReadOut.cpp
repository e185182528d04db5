/*
 * Draws a text into a caller's DC, working out its anchor from the format and rectangle at each
 * call, so changed fields count from the next Draw.
 */
#include "graph/CWindowlessReadOut.h"

namespace GUILib {

OWL::TPoint CWindowlessReadOut::Anchor() const {
  UINT h = format.textAlign & TA_CENTER;  // 0 left, 2 right, 6 centre
  int midX = (rect.left + rect.right) / 2, midY = (rect.top + rect.bottom) / 2;
  // Alignment follows the reading direction: text running up starts at the bottom, so left-aligned
  // text anchors at the rectangle's bottom right corner.
  switch (format.orientation) {
    case kTextUp:
      return OWL::TPoint(rect.right, h == TA_CENTER ? midY : h == TA_RIGHT ? rect.top : rect.bottom);
    case kTextDown:
      return OWL::TPoint(rect.left, h == TA_CENTER ? midY : h == TA_RIGHT ? rect.bottom : rect.top);
    case kTextUpsideDown:
      return OWL::TPoint(h == TA_CENTER ? midX : h == TA_RIGHT ? rect.left : rect.right, rect.top);
    default:
      return OWL::TPoint(h == TA_CENTER ? midX : h == TA_RIGHT ? rect.right : rect.left, rect.bottom);
  }
}

void CWindowlessReadOut::Draw(OWL::TDC& dc) {
  if (format.bkMode == OPAQUE) dc.FillRect(rect, OWL::TBrush(format.backColour));
  format.TextOut(dc, Anchor(), text);
}

}  // namespace GUILib
