// Geometry and GDI/USER handle types shared by the drawing and window halves.
#pragma once

#include "platform/win32/types.h"

struct POINT {
  LONG x;
  LONG y;
};
struct POINTL {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
struct RECTL {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
// Two 16-bit members in this order let MAKEPOINTS lay the struct over a packed message parameter.
struct POINTS {
  SHORT x;
  SHORT y;
};
using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HGDIOBJ_);
using HGDIOBJ = void*;
DECLARE_HANDLE(HPEN);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HFONT);
DECLARE_HANDLE(HBITMAP);
DECLARE_HANDLE(HRGN);
DECLARE_HANDLE(HPALETTE);
DECLARE_HANDLE(HICON);
using HCURSOR = HICON;
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HMONITOR);
DECLARE_HANDLE(HENHMETAFILE);
DECLARE_HANDLE(HIMAGELIST_);
DECLARE_HANDLE(HTHEME_);
DECLARE_HANDLE(HACCEL);

// LOWORD gives an unsigned value, so the cast to short brings the sign back: 0xFFF6 becomes -10
// and not 65526. Positions left of or above the origin depend on this.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
// Reads the packed value in place, so the argument must be a variable with an address. On a
// little-endian machine the low word lands in x and the high word in y.
#define MAKEPOINTS(l) (*((POINTS*)&(l)))

// Rectangle helpers (USER32).
BOOL SetRect(LPRECT rc, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rc);
BOOL CopyRect(LPRECT dst, const RECT* src);
BOOL InflateRect(LPRECT rc, int dx, int dy);
BOOL OffsetRect(LPRECT rc, int dx, int dy);
BOOL IsRectEmpty(const RECT* rc);
BOOL PtInRect(const RECT* rc, POINT pt);
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);
