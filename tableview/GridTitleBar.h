// The header strip above the cells: one raised header per column, selected
// columns highlighted; selects columns by click and drag, resizes a column by
// its right edge and moves one by its header, and offers the client's menu.
#pragma once

#include "platform/owl/window.h"
#include "tableview/GridIndex.h"

namespace TVF_Grid {

class GridControl;
class GridPane;

class GridTitleBar : public OWL::TWindow {
 public:
  // Pixels either side of a right edge (exclusive) that grab it.
  static constexpr int kEdgeGrab = 4;

  GridTitleBar(GridControl& grid, OWL::TModule* module);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The first column whose right edge − scroll x − 4 lies right of x, with the
  // distance from x to that edge; −1 (distance −1) when none.
  int ColumnBeforeX(int x, int* distance) const;
  // The column whose right edge lies within the grab distance of x, −1 if none.
  int EdgeColumnAt(int x) const;
  GridCell HeaderCell(int column) const;
  bool IsResizing() const { return resizing_; }
  bool IsMoving() const { return moving_; }

 private:
  void Paint(HDC dc, const RECT& update);
  void DrawHeader(HDC dc, int column, int left, int right, COLORREF background, COLORREF text);
  void DrawMovingHeader(HDC dc, int x);
  bool RightOfColumns(int x) const;
  bool EvSetCursor(HWND window, UINT hitTest);
  void EvLButtonDown(int x, int y);
  void EvLButtonUp(int x, int y);
  void EvLButtonDblClk(int x, int y);
  void EvRButtonUp(int x, int y, WPARAM wParam, LPARAM lParam);
  void EvMouseMove(int x, int y);
  void EvContextMenu();
  void Repaint();

  GridControl& grid_;
  GridPane& pane_;
  int active_ = -1;
  int resizeBound_ = 0;
  bool resizing_ = false;
  bool moving_ = false;
  int dragOffset_ = 0;
};

}  // namespace TVF_Grid
