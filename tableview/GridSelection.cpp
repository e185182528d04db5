/*
 * Turns mouse presses, drags and outside requests into one rectangular range and tells the action
 * handler about it. A gesture runs Click, then DragTo for movement, then ButtonUp, with press_
 * holding the starting cell in between. Range ends are exclusive, and a row or column value below
 * its base means the header row or the row-number column. Report repaints the grid's windows and
 * sends the range to the handler.
 */
#include "tableview/GridSelection.h"

#include <algorithm>
#include <vector>

#include "platform/win32/input.h"
#include "platform/win32/paint.h"
#include "tableview/GridControl.h"
#include "tableview/GridPane.h"
#include "tableview/GridTitleBar.h"
#include "tableview/RowNumbersPane.h"

namespace TVF_Grid {

unsigned CurrentModifierFlags() {
  unsigned flags = 0;
  // The high bit means the key is down now; the other bits are not a reliable sign of that.
  if (GetAsyncKeyState(VK_LCONTROL) & 0x8000) flags |= kSelCtrl;
  if (GetAsyncKeyState(VK_LSHIFT) & 0x8000) flags |= kSelShift;
  return flags;
}

GridSelection::GridSelection(GridControl& grid, bool rowMode) : grid_(grid), rowMode_(rowMode) {}

// Rows 1 to the last: the header row is never part of a selection.
GridRange GridSelection::AllRows(const GridIndex& column) const {
  const int base = grid_.RowBase();
  // With base 1 and 10 rows, the range runs from row 1 to the exclusive end 11.
  return GridRange{{base, base}, {base + grid_.RowCount(), base}, column, {column.value + 1, column.base}};
}

GridRange GridSelection::AllColumns(const GridIndex& row) const {
  const int base = grid_.ColumnBase();
  return GridRange{row, {row.value + 1, row.base}, {base, base}, {base + grid_.ColumnCount(), base}};
}

GridRange GridSelection::Span(const GridCell& a, const GridCell& b) const {
  GridRange r;
  r.Include(a);
  r.Include(b);
  return r;
}

GridCell GridSelection::AnchorOr(const GridCell& cell) const { return anchor_.IsValid() ? anchor_ : cell; }

// The header selects whole columns, the leading column or row mode whole rows, and the rest single
// cells. Shift spans from the anchor and keeps it, while other clicks move it. Ctrl grows the one
// rectangle: with column 2 selected, Ctrl on header 5 selects 2 to 5. The result tells whether the
// range changed; press and anchor are updated either way.
bool GridSelection::Click(const GridCell& cell, unsigned flags) {
  press_ = cell;
  byMouse_ = true;
  const GridIndex& r = cell.row;
  const GridIndex& c = cell.column;
  const bool shift = flags & kSelShift, ctrl = flags & kSelCtrl;
  GridRange next;
  if ((r.value < r.base || r.base < 0) && !rowMode_) {
    next = AllRows(c);
    if (shift) {
      GridCell a = AnchorOr(cell);
      anchor_ = a;
      next.firstColumn = {std::min(a.column.value, c.value), c.base};
      next.endColumn = {std::max(a.column.value, c.value) + 1, c.base};
    } else if (ctrl && range_.IsValid()) {
      next = range_;
      next.IncludeColumn(c);
      next.firstRow = AllRows(c).firstRow;
      next.endRow = AllRows(c).endRow;
    }
    if (!shift) anchor_ = cell;
  } else if (c.value < c.base || c.base < 0 || rowMode_) {
    next = AllColumns(r);
    if (shift) {
      GridCell a = AnchorOr(cell);
      anchor_ = a;
      next.firstRow = {std::min(a.row.value, r.value), r.base};
      next.endRow = {std::max(a.row.value, r.value) + 1, r.base};
    } else if (ctrl && range_.IsValid()) {
      next = range_;
      next.IncludeRow(r);
      next.firstColumn = AllColumns(r).firstColumn;
      next.endColumn = AllColumns(r).endColumn;
    }
    if (!shift) anchor_ = cell;
  } else {
    next = Span(cell, cell);
    if (shift) {
      GridCell a = AnchorOr(cell);
      anchor_ = a;
      next = Span(a, cell);
    } else if (ctrl && range_.IsValid()) {
      next = range_;
      next.Include(cell);
    }
    if (!shift) anchor_ = cell;
  }
  if (!next.IsValid()) next = GridRange{};
  if (next == range_) return false;
  range_ = next;
  // Larger ranges wait for ButtonUp to be reported.
  if (range_.IsSingleCell()) Report();
  return true;
}

bool GridSelection::DragTo(const GridCell& cell, unsigned flags) {
  if (flags & kSelRightButton) return Click(cell, flags);
  // Without a preceding Click there is no starting cell, so movement is ignored.
  if (!press_.IsValid()) return false;
  GridRange next;
  const bool headerRow = cell.row.value < cell.row.base;
  const bool leadingColumn = cell.column.value < cell.column.base || press_.column.value < press_.column.base;
  if (rowMode_ || leadingColumn) {
    // Header positions are moved to the first data row, so dragging from row 7 up into the header
    // selects rows 1 to 7 when the base is 1.
    GridIndex from = press_.row.value < press_.row.base ? GridIndex{press_.row.base, press_.row.base} : press_.row;
    GridIndex to = headerRow ? GridIndex{cell.row.base, cell.row.base} : cell.row;
    next = AllColumns(from);
    next.IncludeRow(to);
  } else if (headerRow || press_.row.value < press_.row.base) {
    next = AllRows(press_.column);
    next.IncludeColumn(cell.column);
  } else {
    next = Span(press_, cell);
  }
  if (!next.IsValid() || next == range_) return false;
  range_ = next;
  Report();
  return true;
}

void GridSelection::ButtonUp(const GridCell& cell, unsigned flags) {
  ITableUserActionHandler* actions = grid_.actions;
  if (actions && range_.IsValid()) {
    // A right click takes precedence over a double click.
    const UINT code = (flags & kSelRightButton) ? 4 : (flags & kSelDouble) ? 2 : 1;
    const bool header = cell.row.value < cell.row.base;
    if (!range_.IsSingleCell()) Report();
    if (range_.IsSingleCell() || header)
      actions->CellClicked(grid_.dataFlags | code, ToPackedCell(cell), UINT(cell.column.value));
  }
  // Ends the gesture even without a handler, so later movement cannot extend the range.
  press_ = GridCell{};
}

bool GridSelection::Set(const GridRange& range) {
  GridRange next = range;
  // Widening comes before the comparison, so a request differing just in columns counts as
  // unchanged in row mode.
  if (rowMode_) {
    const int base = grid_.ColumnBase();
    next.firstColumn = {base, base};
    next.endColumn = {base + grid_.ColumnCount(), base};
  }
  if (next == range_) return false;
  range_ = next;
  Report();
  if (range_.IsSingleCell()) anchor_ = GridCell{range_.firstRow, range_.firstColumn};
  return true;
}

void GridSelection::Clear() {
  // Press and anchor are dropped even when nothing was selected, but only a real change is
  // reported.
  press_ = GridCell{};
  anchor_ = GridCell{};
  if (!range_.IsValid()) return;
  range_ = GridRange{};
  Report();
}

void GridSelection::Report() {
  for (HWND w : {grid_.GetHandle(), grid_.RowNumbers().GetHandle(), grid_.Pane().GetHandle(),
                 grid_.TitleBar().GetHandle()})
    if (w) InvalidateRect(w, nullptr, FALSE);
  const unsigned flags = grid_.dataFlags | (byMouse_ ? 1u : 0u);
  // The mouse mark lasts for one report, so a later Set or Clear is not taken for a click.
  byMouse_ = false;
  ITableUserActionHandler* actions = grid_.actions;
  if (!actions) return;
  std::vector<TableSelectionItem> items;
  if (range_.IsValid()) {
    // One item per column: columns 2 to 4 with rows 5 to 9 give {2, 5, 10}, {3, 5, 10} and {4, 5,
    // 10}. An empty selection is sent as a single all-zero item.
    for (int c = range_.firstColumn.value; c < range_.endColumn.value; ++c)
      items.push_back({std::uint32_t(c), std::uint32_t(range_.firstRow.value), std::uint32_t(range_.endRow.value)});
  } else {
    items.push_back({0, 0, 0});
  }
  actions->SelectionChanged(flags, items.data(), UINT(items.size()));
}

}  // namespace TVF_Grid
