/*
 * Sizes a uniform column, from its title if need be, and places row cursors by the pane's row
 * height.
 */
#include "tableview/GridColumn.h"

#include "platform/owl/dc.h"
#include "tableview/GridControl.h"
#include "tableview/GridPane.h"

namespace TVF_Grid {

UniformGridColumn::UniformGridColumn(GridControl& grid, int index_, const WYK::String& title_, int width_) {
  title = title_;
  index = index_;
  width = width_;
  if (width_ == -1) {
    OWL::TScreenDC screen;
    HGDIOBJ old = SelectObject(screen, grid.GridFontObj().Handle());
    SIZE extent{0, 0};
    GetTextExtentPoint32W(screen, title.CStr(), title.GetLength(), &extent);
    // The old font goes back before the screen DC is released, so the grid's font isn't left
    // selected in it.
    SelectObject(screen, old);
    width = extent.cx + 10;
  }
}

std::unique_ptr<RowPosCursor> UniformGridColumn::CreateRowCursor(const GridIndex& from, const GridIndex& to) {
  const int height = pane ? pane->RowHeight() : 16;
  const int first = pane ? pane->FirstRow() : 0;
  // Pixels from the pane's first row, negative above it: from 5, base 0, first 3 and height 16
  // give 32. Widening before the multiplication keeps long tables from overflowing.
  const std::int64_t top = std::int64_t(from.value - from.base - first) * height;
  return std::make_unique<UniformRowPosCursor>(top, from.value, to.value, height);
}

}  // namespace TVF_Grid
