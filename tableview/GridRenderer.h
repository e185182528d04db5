// How a grid's cells are painted: the renderer interface the pane and the
// printout call, the row cursors that walk a column's rows, and the cell flags
// a table's data source answers.
#pragma once

#include <cstdint>
#include <ostream>

#include "platform/win32/wingdi.h"
#include "tableview/GridIndex.h"

namespace TVF_Grid {

// Cell flags of ITableDataManager::GetCellFlags; a cell outside the client's
// rows or columns has flags 1.
enum CellFlags : int {
  kCellLeftAligned = 0x0001,   // row labels: left-aligned
  kCellKeepChoiceText = 0x0002,
  kCellEditable = 0x0004,
  kCellChoice = 0x0008,        // the text is an index into the channel titles
  kCellBold = 0x0010,
  kCellPlaceholder = 0x0080,
  kCellHidden = 0x0100,
  kCellTabDown = 0x0800,       // Tab moves down instead of right
  kCellIndented = 0x1000,
  kCellError = 0x4000,
};

inline constexpr COLORREF kGridErrorColour = RGB(230, 78, 28);

// Where a column is painted: its pane index, its left and right x on the
// pane's client area and the client's horizontal extent.
struct ColumnPlacement {
  int column;
  int left;
  int right;
  int clientLeft;
  int clientRight;
};

// A walk over the vertical positions of rows.
class RowPosCursor {
 public:
  virtual ~RowPosCursor() = default;
  virtual void Next() = 0;
  // Pixels skipped.
  virtual std::int64_t Skip(int rows) = 0;
  virtual bool HasMore() const = 0;

  std::int64_t top = 0;
  std::int64_t bottom = 0;
  // Row values (with the grid's row base).
  int index = 0;
  int count = 0;
};

// Rows all of one height.
class UniformRowPosCursor final : public RowPosCursor {
 public:
  UniformRowPosCursor(std::int64_t top, int index, int count, int rowHeight) : rowHeight_(rowHeight) {
    this->top = top;
    this->bottom = top + rowHeight;
    this->index = index;
    this->count = count;
  }
  void Next() override {
    top = bottom;
    bottom += rowHeight_;
    ++index;
  }
  std::int64_t Skip(int rows) override {
    std::int64_t pixels = std::int64_t(rows) * rowHeight_;
    top += pixels;
    bottom += pixels;
    index += rows;
    return pixels;
  }
  bool HasMore() const override { return index < count; }

 private:
  int rowHeight_;
};

// The painting interface of a grid; every operation but PrepareCell and
// DecorateCell does nothing by default.
class GridRenderer {
 public:
  virtual ~GridRenderer() = default;
  virtual void BeginPaint() {}
  virtual void BeginColumn(const GridCell&) {}
  // Paints one column's visible cells; *endRow may be narrowed (printing a
  // selection); *widest and *lowest are raised to the widest text and the
  // lowest painted bottom.
  virtual bool PaintColumn(HDC, const ColumnPlacement&, RowPosCursor&, GridIndex* /*endRow*/, int* /*widest*/,
                           int* /*lowest*/) {
    return false;
  }
  virtual void BeginRow(const GridIndex&) {}
  // Sets the DC's background and text colours for the cell; colour may be null.
  virtual void PrepareCell(HDC dc, const GridCell& cell, int kind, const COLORREF* colour) = 0;
  virtual void DecorateCell(HDC dc, const GridCell& cell, const RECT& rect, bool selected) = 0;
  virtual void EndPaint() {}
  virtual void WriteRowLabel(const GridIndex&, std::wostream&) {}
  virtual void BeginPrintRange() {}
  virtual void EndPrintRange() {}
};

}  // namespace TVF_Grid
