// DrawEdge and DrawFrameControl in the classic 3D colours.
#include "platform/win32/gdi_internal.h"

namespace {

// The right and bottom edges are exclusive, as in FillRect.
void Fill(HDC hdc, int l, int t, int r, int b, int sysColor) {
  RECT rc{l, t, r, b};
  FillRect(hdc, &rc, GetSysColorBrush(sysColor));
}

// LineTo leaves out the end point, so callers pass one step beyond the last pixel they want. The
// old pen goes back before DeleteObject, because a pen still selected into a DC can't be deleted.
void Line(HDC hdc, int x0, int y0, int x1, int y1, COLORREF c, int width = 1) {
  HPEN pen = CreatePen(PS_SOLID, width, c);
  HGDIOBJ old = SelectObject(hdc, pen);
  MoveToEx(hdc, x0, y0, nullptr);
  LineTo(hdc, x1, y1);
  SelectObject(hdc, old);
  DeleteObject(pen);
}

}  // namespace

BOOL DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags) {
  if (!rc || !win32::gdi::AsDc(hdc)) return FALSE;
  // Work is done on a copy; the caller's rectangle changes only with BF_ADJUST.
  RECT r = *rc;
  // Outer then inner ring: raised is light top-left and dark bottom-right.
  struct Ring {
    UINT raised, sunken;
    int lightTL, darkBR, darkTL, lightBR;
  } rings[2] = {
      {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
      {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
  };
  for (const Ring& g : rings) {
    int tl = -1, br = -1;
    // Raised wins if both bits of a ring are set. A ring with neither is skipped without shrinking
    // the rectangle, so an inner ring on its own sits at the outer edge.
    if (edge & g.raised) {
      tl = g.lightTL;
      br = g.darkBR;
    } else if (edge & g.sunken) {
      tl = g.darkTL;
      br = g.lightBR;
    } else {
      continue;
    }
    if (flags & BF_FLAT) tl = br = COLOR_BTNSHADOW;
    if (flags & BF_TOP) Fill(hdc, r.left, r.top, r.right, r.top + 1, tl);
    if (flags & BF_LEFT) Fill(hdc, r.left, r.top, r.left + 1, r.bottom, tl);
    // Bottom and right are painted after top and left, so they take the shared top-right and
    // bottom-left corners.
    if (flags & BF_BOTTOM) Fill(hdc, r.left, r.bottom - 1, r.right, r.bottom, br);
    if (flags & BF_RIGHT) Fill(hdc, r.right - 1, r.top, r.right, r.bottom, br);
    // Only sides that were drawn move inwards. Both rings on all sides of {0,0,10,10} leave
    // {2,2,8,8} for the middle fill and for BF_ADJUST.
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
  }
  if (flags & BF_MIDDLE) Fill(hdc, r.left, r.top, r.right, r.bottom, COLOR_BTNFACE);
  if (flags & BF_ADJUST) *rc = r;
  return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rc, UINT type, UINT state) {
  if (!rc || !win32::gdi::AsDc(hdc)) return FALSE;
  RECT r = *rc;
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return FALSE;
  if (type == DFC_SCROLL && (state & 0xFF) == DFCS_SCROLLSIZEGRIP) {
    // Three pairs of diagonal lines in the bottom-right corner over the face colour.
    Fill(hdc, r.left, r.top, r.right, r.bottom, COLOR_BTNFACE);
    // Diagonals of lengths 3, 7 and 11 near the corner: light, then two dark.
    int s = std::min(w, h);
    for (int i = 0; i < 3; ++i) {
      int d = 4 * i + 3;
      // Stops before a diagonal would outgrow the box. A side of 16 takes all three groups, a side
      // of 10 only those with d of 3 and 7.
      if (d + 2 >= s) break;
      int b = r.bottom - 1;
      Line(hdc, r.right - d, b, r.right, b - d, GetSysColor(COLOR_BTNHIGHLIGHT));
      Line(hdc, r.right - d + 1, b, r.right, b - d + 1, GetSysColor(COLOR_BTNSHADOW));
      Line(hdc, r.right - d + 2, b, r.right, b - d + 2, GetSysColor(COLOR_BTNSHADOW));
    }
    return TRUE;
  }
  if (type == DFC_BUTTON || type == DFC_CAPTION || type == DFC_SCROLL) {
    bool pushed = state & DFCS_PUSHED;
    bool flat = state & DFCS_FLAT;
    if (!(state & DFCS_TRANSPARENT)) Fill(hdc, r.left, r.top, r.right, r.bottom, (state & DFCS_HOT) && flat ? COLOR_3DLIGHT : COLOR_BTNFACE);
    // BF_ADJUST shrinks e to the area inside the edge, and the symbol is centred and sized from
    // that.
    RECT e = r;
    if (flat) DrawEdge(hdc, &e, pushed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_FLAT | BF_ADJUST);
    else DrawEdge(hdc, &e, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    COLORREF ink = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    // A pushed control shifts its symbol one pixel right and down.
    int off = pushed ? 1 : 0;
    int cx = (e.left + e.right) / 2 + off, cy = (e.top + e.bottom) / 2 + off;
    // Half the symbol's size, at least 2. A raised 16 by 16 button has a 12 by 12 interior, which
    // gives 3.
    int k = std::max(2, std::min(e.right - e.left, e.bottom - e.top) / 4);
    if (type == DFC_CAPTION) {
      switch (state & 0xFF) {
        case DFCS_CAPTIONCLOSE:
          // Each stroke of the cross is drawn twice, one pixel apart, to make it thicker.
          Line(hdc, cx - k, cy - k, cx + k + 1, cy + k + 1, ink);
          Line(hdc, cx - k + 1, cy - k, cx + k + 2, cy + k + 1, ink);
          Line(hdc, cx + k, cy - k, cx - k - 1, cy + k + 1, ink);
          Line(hdc, cx + k + 1, cy - k, cx - k, cy + k + 1, ink);
          break;
        case DFCS_CAPTIONMIN: Fill(hdc, cx - k, cy + k - 1, cx + k, cy + k + 1, COLOR_BTNTEXT); break;
        // Any caption code other than close and minimise gets a plain framed box.
        default: {
          RECT box{cx - k, cy - k, cx + k, cy + k};
          FrameRect(hdc, &box, GetSysColorBrush(COLOR_BTNTEXT));
          break;
        }
      }
    } else if (type == DFC_SCROLL) {
      int dir = state & 0xFF;
      // The arrow is built from k lines that widen from the tip by two pixels each: 1, 3 and 5 for
      // k = 3. The direction decides whether they are rows or columns and from which side they
      // start.
      for (int i = 0; i < k; ++i) {
        switch (dir) {
          case DFCS_SCROLLUP: Line(hdc, cx - i, cy - k / 2 + i, cx + i + 1, cy - k / 2 + i, ink); break;
          case DFCS_SCROLLDOWN: Line(hdc, cx - i, cy + k / 2 - i, cx + i + 1, cy + k / 2 - i, ink); break;
          case DFCS_SCROLLLEFT: Line(hdc, cx - k / 2 + i, cy - i, cx - k / 2 + i, cy + i + 1, ink); break;
          default: Line(hdc, cx + k / 2 - i, cy - i, cx + k / 2 - i, cy + i + 1, ink); break;
        }
      }
    } else if (state & DFCS_CHECKED) {
      Line(hdc, cx - k, cy, cx, cy + k, ink, 2);
      Line(hdc, cx, cy + k, cx + k + 1, cy - k - 1, ink, 2);
    }
    return TRUE;
  }
  // Other control types draw nothing and report failure.
  return FALSE;
}
