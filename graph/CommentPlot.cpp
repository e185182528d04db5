/*
 * Turns comment positions into x pixels and lets each comment draw or hit-test its own mark there.
 * Draw and HitTest share MarkX, so a mark is tested at the x where it was drawn. HitTest takes no
 * rectangle: it relies on the one kept by the last Draw or SetPlotRect.
 */
#include "graph/CommentPlot.h"

#include "graph/PixelMapping.h"

namespace GUILib {

CommentPlot::CommentPlot(IScale* xScale, IScale* yScale, int timeAxis, DWORD flags)
    : xScale_(xScale), yScale_(yScale), timeAxis_(timeAxis), flags_(flags) {}

void CommentPlot::SetScales(IScale* xScale, IScale* yScale) {
  xScale_ = xScale;
  yScale_ = yScale;
}

// A comment that gives no position stands at offset 0.
int CommentPlot::MarkX(IRecordComment* comment, double sampleInterval, int left) const {
  int position = 0;
  if (FAILED(comment->GetPosition(&position))) position = 0;
  // Sample 500 at 0.01 seconds per sample is mapped as 5 seconds, then shifted by the plot's left
  // edge.
  return ValueToPixel(position * sampleInterval, GetScaleTransform(xScale_.Get())) + left;
}

void CommentPlot::Draw(OWL::TDC& dc, const OWL::TRect& rect, std::span<IRecordComment* const> comments,
                       double sampleInterval) {
  plotRect_ = rect;
  ScaleTransform ty = GetScaleTransform(yScale_.Get());
  // Without a y scale, or when it gives no range, both mark ends fall on the pixel of value 0.
  ScaleRange yRange{0, 0};
  if (yScale_ && FAILED(yScale_->GetRange(&yRange))) yRange = {0, 0};
  int top = ValueToPixel(yRange.high, ty) + rect.top;
  int bottom = ValueToPixel(yRange.low, ty) + rect.top;
  // With clip set, the mark covers the plot's full height as well as the y range.
  if (clip_) {
    OWL::TRect extent = OWL::TRect(rect.left, top, rect.right, bottom) | plotRect_;
    top = extent.top;
    bottom = extent.bottom;
  }
  for (IRecordComment* comment : comments) {
    if (!comment) continue;
    if (timeAxis_ != kTimeAlongX) return;
    // With the rectangle from 40 to 240, a mark at 239 is drawn and one at 240 is skipped.
    CommentMarker marker{kCommentMarkerSize, MarkX(comment, sampleInterval, rect.left), top, bottom, 0, int(flags_)};
    // A comment before or after the x range would be drawn over the axis or beside the plot.
    if (marker.x < rect.left || marker.x >= rect.right) continue;
    CommentMarkerWork work{};
    comment->DrawMarker(dc, dc, &marker, &work, flags_);
  }
}

bool CommentPlot::HitTest(OWL::TDC& dc, const OWL::TPoint& point, std::span<IRecordComment* const> comments,
                          double sampleInterval, ShowComment2Msg** message) {
  if (message) *message = nullptr;
  for (IRecordComment* comment : comments) {
    if (!comment) continue;
    if (timeAxis_ != kTimeAlongX) return false;
    CommentMarker marker{kCommentMarkerSize, MarkX(comment, sampleInterval, plotRect_.left), plotRect_.top,
                         plotRect_.bottom, 0, int(flags_)};
    CommentMarkerWork work{};
    work.mode = kCommentHitTestMode;
    // Only S_OK is a hit; S_FALSE also counts as success, so SUCCEEDED would not do here.
    if (comment->HitTestMarker(dc, &marker, point, flags_, &work) == S_OK) {
      if (message) *message = ShowComment2Msg::Create(comment);
      return true;
    }
  }
  return false;
}

}  // namespace GUILib
