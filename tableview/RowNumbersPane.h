// The column at the grid's left edge that labels the rows: one label per
// visible row, selected rows marked; selects whole rows by click and drag,
// scrolling while the mouse is dragged past its top or bottom.
#pragma once

#include <cstdint>

#include "platform/owl/window.h"
#include "tableview/GridIndex.h"

namespace TVF_Grid {

class GridControl;
class GridPane;

class RowNumbersPane : public OWL::TWindow {
 public:
  static constexpr UINT kAutoScrollTimer = 1;
  static constexpr UINT kAutoScrollMs = 25;

  RowNumbersPane(GridControl& grid, OWL::TModule* module);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Only the point's y is used; extend: the selection follows.
  void DragTo(int x, int y, bool extend);
  void RepaintSelectedRows();
  // The row-label width; −1 until it is set.
  int Width() const { return width_; }
  void SetWidth(int width) { width_ = width; }
  int DrawnTopRow() const { return drawnTop_; }
  void SetDrawnTopRow(int top) { drawnTop_ = top; }
  bool AutoScrollPending() const { return autoScroll_; }

 private:
  // The pane row index under y (floor division, at least 0).
  int RowAt(int y) const;
  bool OutsideRows(int y) const;
  GridCell RowCell(int i) const;
  void Paint(HDC dc, const RECT& update);
  void EvLButtonDown(int y);
  void EvLButtonUp(int y);
  void EvLButtonDblClk(int y);
  void EvRButtonUp(int y);
  void EvMouseMove(int x, int y);
  void EvContextMenu();
  void EvTimer();

  GridControl& grid_;
  int drawnTop_ = 0;
  int dragTarget_ = 0;
  bool hasFocus_ = false;
  bool autoScroll_ = false;
  int width_ = -1;
};

}  // namespace TVF_Grid
