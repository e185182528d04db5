// The grid's cell pane: owns the columns, knows the row height, the row count
// and the scroll position, paints the visible cells through its renderer into
// an off-screen bitmap, turns the mouse into selection requests and hosts the
// in-place editor of a cell.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/owl/gdiobjects.h"
#include "platform/owl/window.h"
#include "tableview/GridCellData.h"
#include "tableview/GridColumn.h"
#include "tableview/GridRenderer.h"

class TVF_Renderer;

namespace TVF_Grid {

class ControlAlias;
class GridControl;
class GridControlClass;
class GridItemControl;

class GridPane : public OWL::TWindow {
 public:
  explicit GridPane(GridControl& grid);
  ~GridPane() override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The renderer that paints the cells (the grid itself by default); a
  // TVF_Renderer is held with a reference.
  void SetRenderer(GridRenderer* renderer);
  GridRenderer* Renderer() const { return renderer_; }

  // Columns.
  int ColumnCount() const { return int(columns_.size()); }
  GridColumn* Column(int i) const { return i >= 0 && i < ColumnCount() ? columns_[std::size_t(i)].get() : nullptr; }
  void AppendColumn(std::unique_ptr<GridColumn> column);
  void RemoveAllColumns();
  // Lays the columns from `from` on out again: each left edge one pixel after
  // the previous column's right edge; column 0 at 0.
  void LayoutColumns(int from = 0);
  // The sum of every column's width + 1.
  std::int64_t ColumnsExtent() const;
  int ColumnAtX(int x) const;
  bool GetCellRect(int row, int column, RECT* rect) const;
  void MoveColumnEdge(int column, int x);
  void ScrollToColumn(int a);
  int LastFirstColumn() const;
  int VisibleColumnCount() const;
  void UpdateScrollOffsets();

  // Rows.
  int RowHeight() const { return rowHeight_; }
  void SetRowHeight(int height);
  int RowCount() const { return rowCount_; }
  void SetRowCount(int count) { rowCount_ = count < 0 ? 0 : count; }
  int FirstRow() const { return firstRow_; }
  // Moves the first visible row (scrolling the pixels when less than a page).
  void SetFirstRow(int row);
  int FirstColumn() const { return firstColumn_; }
  int ScrollX() const { return scrollX_; }
  std::int64_t ScrollY() const { return scrollY_; }
  int VisibleRowCount() const { return visibleRows_; }
  int ClientWidth() const;
  int ClientHeight() const;

  // Editing.
  bool BeginEdit(int row, int column, UINT key);
  void MoveEdit(int row, int column);
  void CommitEdit();
  bool IsEditing() const { return editor_ != nullptr; }
  void DestroyEditor();
  GridItemControl* Editor() const { return editor_.get(); }
  HWND EditorWindow() const;
  int EditRow() const { return editRow_; }
  int EditColumn() const { return editColumn_; }
  // Inside a handler of the editor (whose objects may not go until it returns).
  void EnterEditorHandler() { ++editorDepth_; }
  void LeaveEditorHandler();

  // Whether grid lines are drawn.
  bool gridLines = true;
  // Set by the title bar's resize: what the last edge move touched.
  int changedLeft = 0;
  int totalWidth = 0;

 private:
  void Paint(HDC dc, const RECT& update);
  // The cell under a client point, false outside the cells.
  bool CellAt(int x, int y, GridCell* cell, bool clampRow = false) const;
  int CellFlags(const GridCell& cell) const;
  void EvLButtonDown(int x, int y);
  void EvLButtonUp(int x, int y);
  void EvLButtonDblClk(int x, int y);
  void EvRButtonDown(int x, int y);
  void EvRButtonUp(int x, int y);
  void EvMouseMove(int x, int y);
  void EvContextMenu();
  void EvSize();
  LRESULT ToRowNumbers(UINT message, WPARAM wParam, LPARAM lParam);
  void ReapEditors();

  GridControl& grid_;
  GridRenderer* renderer_;
  TVF_Renderer* heldRenderer_ = nullptr;
  std::unique_ptr<OWL::TBitmap> bitmap_;
  std::vector<std::unique_ptr<GridColumn>> columns_;
  int rowHeight_ = 16;
  int rowCount_ = 0;
  int firstColumn_ = 0;
  int firstRow_ = 0;
  int scrollX_ = 0;
  std::int64_t scrollY_ = 0;
  int visibleRows_ = 0;

  std::unique_ptr<GridItemControl> editor_;
  std::unique_ptr<GridControlClass> factory_;
  std::unique_ptr<ControlAlias> alias_;
  std::unique_ptr<CellData> cellData_;
  int editColumn_ = -1;
  int editRow_ = -1;
  bool committing_ = false;
  int editorDepth_ = 0;
  // Editors ended while one of their handlers ran; they go when it returns.
  std::vector<std::unique_ptr<GridItemControl>> doomedEditors_;
  std::vector<std::unique_ptr<ControlAlias>> doomedAliases_;
  std::vector<std::unique_ptr<GridControlClass>> doomedFactories_;
  std::vector<std::unique_ptr<CellData>> doomedData_;
};

}  // namespace TVF_Grid
