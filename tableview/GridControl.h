// The scrolling grid window: a frame around the column title bar, the
// row-numbers pane, the cell pane and two scroll bars, kept in step. It knows
// the grid's row and column bases, the client's data source and handlers, and
// scrolls for the table view, the keyboard and the scroll bars. It is also the
// default renderer of its pane.
#pragma once

#include <memory>

#include "controls/ChannelTitleMap.h"
#include "platform/owl/window.h"
#include "tableview/GridCellData.h"
#include "tableview/GridFont.h"
#include "tableview/GridRenderer.h"
#include "tableview/GridSelection.h"
#include "tableview/ITableCellMenu.h"
#include "tableview/ITableDataManager.h"
#include "tableview/ITableStoredRowInfo.h"
#include "tableview/ITableUserActionHandler.h"

namespace TVF_Grid {

class GridColumn;
class GridPane;
class GridTitleBar;
class GridVScrollBar;
class GridHScrollBar;
class RowNumbersPane;
class SnapGadgetWindowBase;

// The follow-latest button's command (CM_SHOWLATESTROW).
inline constexpr int kShowLatestRowCommand = 1006;

class GridControl : public OWL::TWindow, public GridRenderer {
 public:
  explicit GridControl(OWL::TWindow* parent);
  ~GridControl() override;

  void SetupWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // GridRenderer
  void PrepareCell(HDC dc, const GridCell& cell, int kind, const COLORREF* colour) override;
  void DecorateCell(HDC, const GridCell&, const RECT&, bool) override {}
  void WriteRowLabel(const GridIndex& row, std::wostream& out) override;

  // 0 without a column, 2 for a read-only one, else the column's editor kind.
  virtual int GetColumnKind(const GridCell& cell);
  // A new cell-data object with the cell's value; the caller owns it.
  virtual std::unique_ptr<CellData> GetCellData(const GridCell& cell);
  virtual void ColumnHook(const GridIndex&) {}

  // Notifications; nothing here.
  virtual void OnFirstColumnChanged(const GridIndex&) {}
  virtual void OnColumnWidthChanged(const GridIndex&, int) {}
  virtual void OnColumnMoved(const GridIndex&, const GridIndex&) {}
  virtual void OnClearSelectionRequest() = 0;
  virtual void SetCellText(const GridCell&, const WYK::String&) {}
  virtual void OnCellEdit(unsigned, const GridCell&, int) {}
  virtual void ClearCell(unsigned, const GridCell&) {}
  virtual bool KeyDown(UINT, UINT, UINT) { return false; }
  virtual bool KeyUp(UINT) { return false; }

  // Scrolling; rows and columns are values with their base.
  void ScrollRowToTop(const GridIndex& row);
  void ScrollRowToBottom(const GridIndex& row);
  void ScrollRows(int n);
  bool IsRowVisible(const GridIndex& row) const;
  void ScrollToColumn(const GridIndex& column);
  // The first column's pane index when it can't move, else 0.
  int ScrollColumns(int n);
  void ScrollToPixel(int x, bool snap);
  bool IsColumnVisible(const GridIndex& column) const;
  void RedrawCell(const GridCell& cell);
  // {row count + base, base}: the value is the end row.
  void SetRowRange(const GridIndex& range);
  void SetColumnWidth(const GridIndex& column, int width);
  // Takes the column over.
  void AddColumn(std::unique_ptr<GridColumn> column);
  void RepaintAll();
  void SetRowLabelWidth(int width);
  int MaxRowLabelLength();

  void Layout();
  void UpdateScrollBars(bool layout);
  void UpdateVScrollRange();
  void UpdateHScrollRange();
  void CmShowLatestRow();

  // The client's interfaces, borrowed; dataFlags 8 for the main grid, 16 the second.
  void SetClient(ITableDataManager* data, ITableStoredRowInfo* rows, ITableUserActionHandler* actions,
                 ITableCellMenu* cellMenu, DWORD dataFlags);
  // Takes the selection over (a new, empty one for the grid's row mode).
  void SetSelection(std::unique_ptr<GridSelection> selection);
  void NewSelection() { SetSelection(std::make_unique<GridSelection>(*this, rowMode)); }
  GridSelection& Selection() { return *selection_; }
  const GridSelection& Selection() const { return *selection_; }
  void SetChannelTitles(const ChannelTitleMap& titles) { channelTitles = titles; }

  int RowBase() const { return 1; }
  int ColumnBase() const { return 1; }
  GridPane& Pane() const { return *pane_; }
  GridTitleBar& TitleBar() const { return *titleBar_; }
  RowNumbersPane& RowNumbers() const { return *rowNumbers_; }
  GridVScrollBar& VBar() const { return *vBar_; }
  GridHScrollBar& HBar() const { return *hBar_; }
  SnapGadgetWindowBase* FollowLatestWindow() const { return followLatestWindow_.get(); }
  const GridFont& GridFontObj() const { return gridFont_; }
  const GridFont& TitleFont() const { return titleFont_; }
  bool HasDataColumns() const { return columnRange.value != columnRange.base; }
  bool VBarShown() const { return vBarShown_; }
  bool HBarShown() const { return hBarShown_; }
  int TitleHeight() const { return titleHeight_; }
  int RowLabelWidth() const { return rowLabelWidth_; }
  // Rows the pane holds.
  int RowCount() const;
  int TopRow() const;
  int VisibleRows() const;
  int ColumnCount() const;
  // Whether a vertical bar is wanted now.
  bool VBarNeeded() const;
  bool HBarNeeded() const;

  GridIndex firstColumn;
  GridIndex columnRange;
  ChannelTitleMap channelTitles;
  ITableDataManager* data = nullptr;
  ITableStoredRowInfo* rows = nullptr;
  ITableUserActionHandler* actions = nullptr;
  ITableCellMenu* cellMenu = nullptr;
  DWORD dataFlags = 0;
  bool hBarAllowed = true;
  bool vBarNever = false;
  bool scrollPastEnd = false;
  bool rowLabelsShown = true;
  bool rendererLabels = false;
  bool noHighlight = false;
  bool rowMode = false;
  bool freeTextEditing = false;
  bool columnsMovable = false;
  bool columnsSizable = false;
  bool wholeTablePrinting = false;
  bool followLatestWanted = false;
  bool followLatest = false;
  // A grid printout exists (the renderer paints without highlights then).
  bool printing = false;

 protected:
  void Paint(HDC dc, bool erase, const RECT& rect);
  void EvWindowPosChanged(const WINDOWPOS& pos);
  // Scrolls the pane's and the labels' rows so that pane row t is on top.
  void MoveTopRow(int t);

 private:
  void InvalidateFrame();

  std::unique_ptr<GridPane> pane_;
  std::unique_ptr<GridTitleBar> titleBar_;
  GridFont gridFont_;
  GridFont titleFont_;
  std::unique_ptr<GridVScrollBar> vBar_;
  std::unique_ptr<GridHScrollBar> hBar_;
  std::unique_ptr<RowNumbersPane> rowNumbers_;
  int titleHeight_ = 0;
  int vBarWidth_ = 0;
  int hBarHeight_ = 0;
  int rowLabelWidth_ = 0;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  SIZE client_{0, 0};
  bool hBarShown_ = true;
  bool vBarShown_ = true;
  std::unique_ptr<GridSelection> selection_;
  std::unique_ptr<SnapGadgetWindowBase> followLatestWindow_;
};

}  // namespace TVF_Grid
