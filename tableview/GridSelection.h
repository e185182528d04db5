// A grid's selection: a rectangle of cells, the cell where the mouse went down
// and the anchor from which Shift extends. Every change is repainted and
// reported to the grid's action handler.
#pragma once

#include "tableview/GridIndex.h"

namespace TVF_Grid {

class GridControl;

// Mouse modifier flags.
enum : unsigned {
  kSelRightButton = 1,
  kSelShift = 2,
  kSelCtrl = 4,
  kSelDouble = 8,
};

// The left Ctrl and Shift keys as of now (kSelCtrl, kSelShift).
unsigned CurrentModifierFlags();

class GridSelection {
 public:
  // rowMode: every selection spans all columns.
  GridSelection(GridControl& grid, bool rowMode);

  bool Click(const GridCell& cell, unsigned flags);
  bool DragTo(const GridCell& cell, unsigned flags);
  void ButtonUp(const GridCell& cell, unsigned flags);
  bool Set(const GridRange& range);
  void Clear();
  bool IsSingleCell() const { return range_.IsSingleCell(); }
  void Report();

  const GridRange& Range() const { return range_; }
  const GridCell& PressCell() const { return press_; }
  void ClearPressCell() { press_ = GridCell{}; }
  const GridCell& Anchor() const { return anchor_; }
  void SetAnchor(const GridCell& cell) { anchor_ = cell; }
  bool RowMode() const { return rowMode_; }

 private:
  GridRange AllRows(const GridIndex& column) const;
  GridRange AllColumns(const GridIndex& row) const;
  GridRange Span(const GridCell& a, const GridCell& b) const;
  // The anchor, or the cell when the anchor is invalid (a Set from outside).
  GridCell AnchorOr(const GridCell& cell) const;
  bool RangeChanged(const GridRange& next);

  GridControl& grid_;
  GridRange range_;
  bool rowMode_;
  GridCell press_;
  GridCell anchor_;
  bool byMouse_ = false;
};

}  // namespace TVF_Grid
