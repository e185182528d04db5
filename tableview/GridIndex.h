// Positions in a grid: a row or column counted from the grid's first one
// (value) together with that base, cells and rectangles of cells.
#pragma once

#include <algorithm>

#include "tableview/PackedCell.h"

namespace TVF_Grid {

struct GridIndex {
  int value = -1;
  int base = -1;

  bool IsValid() const { return value >= 0 && base >= 0; }
  // The index inside the pane.
  int Relative() const { return value - base; }
};

// Both invalid, or both valid and equal.
inline bool SameIndex(const GridIndex& a, const GridIndex& b) {
  if (!a.IsValid() || !b.IsValid()) return !a.IsValid() && !b.IsValid();
  return a.value == b.value && a.base == b.base;
}

struct GridCell {
  GridIndex row;
  GridIndex column;

  bool IsValid() const { return row.IsValid() && column.IsValid(); }
};

inline PackedCell ToPackedCell(const GridCell& cell) {
  return MakePackedCell(std::uint32_t(cell.column.value), std::uint32_t(cell.row.value));
}

// Rows firstRow to endRow and columns firstColumn to endColumn, ends exclusive.
struct GridRange {
  GridIndex firstRow;
  GridIndex endRow;
  GridIndex firstColumn;
  GridIndex endColumn;

  bool IsValid() const {
    return firstRow.IsValid() && endRow.IsValid() && firstColumn.IsValid() && endColumn.IsValid() &&
           firstRow.value < endRow.value && firstColumn.value < endColumn.value;
  }
  bool RowsContain(int row) const { return IsValid() && row >= firstRow.value && row < endRow.value; }
  bool ColumnsContain(int column) const {
    return IsValid() && column >= firstColumn.value && column < endColumn.value;
  }
  bool Contains(const GridCell& cell) const { return RowsContain(cell.row.value) && ColumnsContain(cell.column.value); }
  bool IsSingleCell() const {
    return IsValid() && endRow.value - firstRow.value == 1 && endColumn.value - firstColumn.value == 1;
  }
  // Grows the range so that it holds the cell; an invalid part takes the cell's value.
  void Include(const GridCell& cell) {
    IncludeRow(cell.row);
    IncludeColumn(cell.column);
  }
  void IncludeRow(const GridIndex& row) {
    if (!firstRow.IsValid() || !endRow.IsValid()) {
      firstRow = row;
      endRow = {row.value + 1, row.base};
      return;
    }
    firstRow.value = std::min(firstRow.value, row.value);
    endRow.value = std::max(endRow.value, row.value + 1);
  }
  void IncludeColumn(const GridIndex& column) {
    if (!firstColumn.IsValid() || !endColumn.IsValid()) {
      firstColumn = column;
      endColumn = {column.value + 1, column.base};
      return;
    }
    firstColumn.value = std::min(firstColumn.value, column.value);
    endColumn.value = std::max(endColumn.value, column.value + 1);
  }
  bool operator==(const GridRange& o) const {
    return SameIndex(firstRow, o.firstRow) && SameIndex(endRow, o.endRow) && SameIndex(firstColumn, o.firstColumn) &&
           SameIndex(endColumn, o.endColumn);
  }
  bool operator!=(const GridRange& o) const { return !(*this == o); }
};

}  // namespace TVF_Grid
