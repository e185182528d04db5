#include "graph/DrawObject.h"

namespace GUILib {
namespace {

// Selects the clip rectangle (given in logical coordinates) while it lives, and
// removes the clip region afterwards: clipping is removed, not restored.
class ClipScope {
 public:
  ClipScope(OWL::TDC& dc, const OWL::TRect* clip) : dc_(dc), set_(clip != nullptr) {
    if (!set_) return;
    OWL::TRect device = *clip;
    dc_.LPtoDP(device);
    dc_.SelectClipRgn(OWL::TRegion(device));
  }
  ~ClipScope() {
    if (set_) dc_.RemoveClipRgn();
  }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  OWL::TDC& dc_;
  bool set_;
};

}  // namespace

void DrawLineSegments::Draw(OWL::TDC& dc, const OWL::TRect* clip, const std::vector<OWL::TPoint>& points,
                            const std::vector<int>& runs, COLORREF colour, int size, int penStyle) {
  OWL::TPen pen(colour, size, penStyle);
  HGDIOBJ oldPen = ::SelectObject(dc, pen.GetHandle());
  {
    ClipScope scope(dc, clip);
    // A polyline of one point draws nothing, and the drawing call refuses the
    // whole set when one run is that short: such runs are left out.
    std::vector<OWL::TPoint> kept;
    std::vector<int> counts;
    size_t at = 0;
    for (int n : runs) {
      if (n <= 0 || at + size_t(n) > points.size()) break;
      if (n >= 2) {
        kept.insert(kept.end(), points.begin() + long(at), points.begin() + long(at + size_t(n)));
        counts.push_back(n);
      }
      at += size_t(n);
    }
    if (!counts.empty()) dc.PolyPolyline(kept.data(), counts.data(), int(counts.size()));
  }
  ::SelectObject(dc, oldPen);
}

void DrawPoints::Draw(OWL::TDC& dc, const OWL::TRect* clip, const std::vector<OWL::TPoint>& points,
                      const std::vector<int>&, COLORREF colour, int size, int penStyle) {
  OWL::TPen pen(colour, 0, penStyle);
  OWL::TBrush brush(colour);
  HGDIOBJ oldPen = ::SelectObject(dc, pen.GetHandle());
  HGDIOBJ oldBrush = ::SelectObject(dc, brush.GetHandle());
  {
    ClipScope scope(dc, clip);
    for (const OWL::TPoint& p : points) dc.Ellipse(p.x - size, p.y - size, p.x + size, p.y + size);
  }
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
}

}  // namespace GUILib
