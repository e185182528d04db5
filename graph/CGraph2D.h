// The x-y graph window of a plot view: traces of pairs of data-source columns
// against two axis scales, over a dotted grid, with comment marks on time
// plots. It reads its data only in UpdateData, paints double-buffered, marks
// the point nearest the mouse and reports its values to the parent, and turns
// a double-click on a comment mark into a show-comment message.
#pragma once

#include <map>
#include <utility>

#include "foundation/InterfacePtr.h"
#include "foundation/SmartPtr.h"
#include "graph/CCursor.h"
#include "graph/CommentInfo.h"
#include "graph/GridPlot.h"
#include "graph/PlotInfo.h"
#include "platform/host/IRecordData.h"
#include "platform/host/IScale.h"
#include "platform/host/NUXMessages.h"
#include "platform/owl/window.h"

namespace GUILib {

// Sent to the parent with the graph's window in wParam; lParam points to two
// floats (x, y) of the point under the mouse, or is null when the mouse has left.
inline constexpr UINT kGraphCursorValues = WM_USER + 7;
inline constexpr COLORREF kDefaultGridColour = 0xF0CAA6;
inline constexpr int kGridScaleMargin = 6;

class CGraph2D : public OWL::TWindow {
 public:
  using PlotKey = std::pair<int, int>;  // (x column, y column)

  CGraph2D(OWL::TWindow* parent, OWL::TModule* module = nullptr);
  ~CGraph2D() override;

  void SetDataSource(IRecordData* source);
  void SetMessageTarget(IMessageHandler* target);
  void SetScales(IScale* xScale, IScale* yScale);
  // timeAxis: 0 none, 1 time along x, 2 along y. False when the key exists
  // already (the data is still re-read), without a source or for a negative column.
  bool AddPlot(int xColumn, int yColumn, const std::wstring& name, int timeAxis);
  bool SetPlotStyle(int xColumn, int yColumn, int layer, int style, int size);
  bool SetPlotColour(int xColumn, int yColumn, int layer, COLORREF colour);
  void UpdateData();

  // Paints into dc; erase fills the rectangle with the window colour first.
  virtual void Paint(OWL::TDC& dc, bool erase, const OWL::TRect& rect);

  void SetDrawEnabled(bool enabled) { drawEnabled_ = enabled; }
  bool GetDrawEnabled() const { return drawEnabled_; }
  void SetCommentsVisible(bool visible) { commentsVisible_ = visible; }
  bool GetCommentsVisible() const { return commentsVisible_; }
  void SetGridVisible(bool visible) { gridVisible_ = visible; }
  bool GetGridVisible() const { return gridVisible_; }
  void SetCommentFlags(DWORD flags) { commentFlags_ = flags; }
  DWORD GetCommentFlags() const { return commentFlags_; }
  COLORREF GetGridColour() const { return gridColour_; }
  // The grid colour, also the grid plot's pen colour.
  void SetGridColour(COLORREF colour);
  // 0 dotted lines, 1 dots.
  void SetGridStyle(int style);

  const std::map<PlotKey, RefCountPtr<PlotInfo>>& Plots() const { return plots_; }
  const std::map<PlotKey, RefCountPtr<CommentInfo>>& CommentPlots() const { return commentPlots_; }
  const PlotKey& CurrentKey() const { return currentKey_; }
  const CCursor* CursorMark() const { return cursorMark_.Get(); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void EvPaint();
  void EvMouseMove(const OWL::TPoint& point);
  void EvMouseLeave();
  void EvLButtonDblClk(const OWL::TPoint& point);
  void UpdateComments();
  PlotInfo* CurrentPlot() const;
  LRESULT SendToParent(const float* values);

  ReleaseInterfacePtr<IRecordData> dataSource_;
  ReleaseInterfacePtr<IMessageHandler> messageTarget_;
  ReleaseInterfacePtr<IScale> xScale_;
  ReleaseInterfacePtr<IScale> yScale_;
  std::map<PlotKey, RefCountPtr<PlotInfo>> plots_;
  std::map<PlotKey, RefCountPtr<CommentInfo>> commentPlots_;
  PlotKey currentKey_{-1, -1};
  RefCountPtr<CCursor> cursorMark_;
  RefCountPtr<GridPlot> grid_;
  COLORREF gridColour_ = kDefaultGridColour;
  bool drawEnabled_ = true;
  bool commentsVisible_ = true;
  bool gridVisible_ = true;
  DWORD commentFlags_ = kDefaultCommentFlags;
  float readOut_[2] = {0.0f, 0.0f};
};

}  // namespace GUILib
