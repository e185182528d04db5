// TPoint, TSize and TRect: the framework's value types over POINT, SIZE and RECT.
// A rectangle holds its left and top edges and excludes its right and bottom.
#pragma once

#include <algorithm>

#include "platform/win32/windef.h"

namespace OWL {

class TPoint : public POINT {
 public:
  TPoint() : POINT{0, 0} {}
  TPoint(int x, int y) : POINT{x, y} {}
  TPoint(const POINT& p) : POINT(p) {}
  bool operator==(const TPoint& o) const { return x == o.x && y == o.y; }
  TPoint OffsetBy(int dx, int dy) const { return TPoint(x + dx, y + dy); }
};

class TSize : public SIZE {
 public:
  TSize() : SIZE{0, 0} {}
  TSize(int cx, int cy) : SIZE{cx, cy} {}
  TSize(const SIZE& s) : SIZE(s) {}
  bool operator==(const TSize& o) const { return cx == o.cx && cy == o.cy; }
};

class TRect : public RECT {
 public:
  TRect() : RECT{0, 0, 0, 0} {}
  TRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  TRect(const RECT& r) : RECT(r) {}
  TRect(const TPoint& topLeft, const TSize& size)
      : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  TSize Size() const { return TSize(Width(), Height()); }
  TPoint TopLeft() const { return TPoint(left, top); }
  TPoint BottomRight() const { return TPoint(right, bottom); }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  bool Contains(const TPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  bool operator==(const TRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }

  TRect& Offset(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    return *this;
  }
  TRect& Inflate(int dx, int dy) {
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
    return *this;
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  TRect operator|(const TRect& o) const {
    if (o.IsEmpty()) return *this;
    if (IsEmpty()) return o;
    return TRect(std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom));
  }
  TRect& operator|=(const TRect& o) { return *this = *this | o; }
  // The common part, or an empty rectangle.
  TRect operator&(const TRect& o) const {
    TRect r(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom));
    return r.IsEmpty() ? TRect() : r;
  }
};

}  // namespace OWL
