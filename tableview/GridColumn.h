// A grid column: its header texts, its place in the pane and how its rows are
// walked.
#pragma once

#include <memory>

#include "foundation/WYKString.h"
#include "tableview/GridRenderer.h"

namespace TVF_Grid {

class GridControl;
class GridPane;

class GridColumn {
 public:
  static constexpr int kMinimumWidth = 5;

  virtual ~GridColumn() = default;
  // The caller owns the cursor. from and to are row values.
  virtual std::unique_ptr<RowPosCursor> CreateRowCursor(const GridIndex& from, const GridIndex& to) = 0;

  int Right() const { return left + width; }

  WYK::String title;
  WYK::String shortTitle;
  GridPane* pane = nullptr;
  int editorKind = 0;
  int index = 0;
  int left = 0;
  int width = 0;
  int minimumWidth = kMinimumWidth;
  bool readOnly = false;
  bool resizable = true;
};

// Every row the pane's row height.
class UniformGridColumn final : public GridColumn {
 public:
  // width −1: as wide as the title in the grid's font, plus 10.
  UniformGridColumn(GridControl& grid, int index, const WYK::String& title, int width);
  std::unique_ptr<RowPosCursor> CreateRowCursor(const GridIndex& from, const GridIndex& to) override;
};

}  // namespace TVF_Grid
