// Comment marks of a time plot: each comment of the recording draws its own
// mark at the x pixel of its time; a double-click on a mark becomes a
// ShowComment2Msg. Only plots whose time runs along x (time axis 1) have marks.
#pragma once

#include <span>

#include "foundation/InterfacePtr.h"
#include "graph/ShowComment2Msg.h"
#include "platform/host/IRecordComment.h"
#include "platform/host/IScale.h"
#include "platform/owl/dc.h"

namespace GUILib {

inline constexpr int kTimeAlongX = 1;
inline constexpr int kTimeAlongY = 2;
inline constexpr DWORD kDefaultCommentFlags = 0x38400000;
inline constexpr int kCommentMarkerSize = 24;

class CommentPlot {
 public:
  CommentPlot(IScale* xScale, IScale* yScale, int timeAxis, DWORD flags = kDefaultCommentFlags);
  virtual ~CommentPlot() = default;
  CommentPlot(const CommentPlot&) = delete;
  CommentPlot& operator=(const CommentPlot&) = delete;

  // Adds a reference to each.
  void SetScales(IScale* xScale, IScale* yScale);
  int GetTimeAxis() const { return timeAxis_; }
  void SetFlags(DWORD flags) { flags_ = flags; }
  DWORD GetFlags() const { return flags_; }
  void SetPlotRect(const OWL::TRect& rect) { plotRect_ = rect; }
  const OWL::TRect& GetPlotRect() const { return plotRect_; }
  void SetClip(bool clip) { clip_ = clip; }

  // comments: borrowed, null entries skipped; sampleInterval in seconds per sample.
  void Draw(OWL::TDC& dc, const OWL::TRect& rect, std::span<IRecordComment* const> comments, double sampleInterval);
  // True with *message holding a new message (one reference) for the first
  // comment whose mark the point hits; false and null otherwise.
  bool HitTest(OWL::TDC& dc, const OWL::TPoint& point, std::span<IRecordComment* const> comments,
               double sampleInterval, ShowComment2Msg** message);

 private:
  int MarkX(IRecordComment* comment, double sampleInterval, int left) const;

  ReleaseInterfacePtr<IScale> xScale_;
  ReleaseInterfacePtr<IScale> yScale_;
  int timeAxis_;
  OWL::TRect plotRect_;
  bool clip_ = false;
  DWORD flags_;
};

}  // namespace GUILib
