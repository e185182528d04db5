// Selecting with the mouse and the keyboard, as a user does it through the
// message queue, and what the client hears of it.
#include <gtest/gtest.h>

#include "GridFakes.h"
#include "platform/win32/input.h"
#include "platform/win32/testhooks/input_hooks.h"
#include "tableview/GridTitleBar.h"
#include "tableview/RowNumbersPane.h"

using namespace TVF_Grid;
using gridtest::GridOverTable;
using gridtest::Table;
namespace th = win32::testhooks;

namespace {

// Presses and releases in the middle of the cell. The indices count from 0, so (2, 1) is row 3,
// column 2 in the grid's own numbers.
void ClickCell(GridOverTable& g, int row, int column, th::Button b = th::Button::Left) {
  POINT p = g.CellPoint(row, column);
  th::ClickAt(g.Pane().GetHandle(), p.x, p.y, b);
}

// Pane row and column indices; rows 1-based values as the grid names them.
GridRange Cells(int firstRow, int endRow, int firstColumn, int endColumn) {
  // The ends are exclusive: Cells(3, 4, 2, 3) is the single cell in row 3, column 2. With the
  // default table all data is Cells(1, 11, 1, 4).
  return GridRange{{firstRow, 1}, {endRow, 1}, {firstColumn, 1}, {endColumn, 1}};
}

// The client hears of a selection as one item per column, with its rows from first up to but not
// including end. A cleared selection is a single item of zeros.
void ExpectItem(const TableSelectionItem& item, unsigned column, unsigned first, unsigned end) {
  EXPECT_EQ(item.column, column);
  EXPECT_EQ(item.first, first);
  EXPECT_EQ(item.end, end);
}

}  // namespace

// The 8 in each report is the data flags value the fixture gave to SetClient, and the other bits
// tell the kind of click: 1 for left, 4 for right, 2 for a double click.
TEST(GridSelection, ClickSelectsACellAndReleaseReportsTheClick) {
  GridOverTable g;
  ClickCell(g, 2, 1);  // row 3, column 2
  ASSERT_EQ(g.table.selections.size(), 1u);
  EXPECT_EQ(g.table.selections[0].flags, 8u | 1u);
  ASSERT_EQ(g.table.selections[0].items.size(), 1u);
  ExpectItem(g.table.selections[0].items[0], 2, 3, 4);
  ASSERT_EQ(g.table.clicks.size(), 1u) << "the release is a click, not a second report";
  EXPECT_EQ(g.table.clicks[0].first, 8u | 1u);
  // MakePackedCell takes the column first and then the row, the other way round from the (row,
  // column) keys of the fake table.
  EXPECT_EQ(g.table.clicks[0].second, MakePackedCell(2, 3));

  ClickCell(g, 2, 1, th::Button::Right);
  ASSERT_EQ(g.table.clicks.size(), 2u);
  EXPECT_EQ(g.table.clicks[1].first, 8u | 4u);
  POINT p = g.CellPoint(2, 1);
  th::DoubleClickAt(g.Pane().GetHandle(), p.x, p.y);
  ASSERT_GE(g.table.clicks.size(), 4u);
  // The double click's own report is followed by the click of its last release, so it is the last
  // but one.
  EXPECT_EQ(g.table.clicks[g.table.clicks.size() - 2].first, 8u | 2u) << "then the last release's click";
}

TEST(GridSelection, CtrlGrowsAndShiftSpansFromTheAnchor) {
  GridOverTable g(640, 240, [](Table& t) { t.columns = 6; });
  ClickCell(g, 1, 4);  // row 2, column 5
  th::KeyDown(VK_CONTROL);
  ClickCell(g, 6, 2);  // row 7, column 3
  th::KeyUp(VK_CONTROL);
  // The range grows to hold both cells: rows 2 to 7 and columns 3 to 5. The anchor moves to the
  // cell clicked with Ctrl, and the Shift click below starts from there.
  EXPECT_EQ(g.grid->Selection().Range(), Cells(2, 8, 3, 6));
  EXPECT_EQ(g.grid->Selection().Anchor().row.value, 7);
  EXPECT_EQ(g.grid->Selection().Anchor().column.value, 3);
  // Shift spans from the anchor, which stays.
  th::KeyDown(VK_SHIFT);
  ClickCell(g, 3, 1);
  th::KeyUp(VK_SHIFT);
  // From the anchor at row 7, column 3 to the click at row 4, column 2. The earlier range is
  // replaced, so columns 4 and 5 drop out.
  EXPECT_EQ(g.grid->Selection().Range(), Cells(4, 8, 2, 4));
  EXPECT_EQ(g.grid->Selection().Anchor().row.value, 7);
  // After a Set from outside there is no anchor: Shift takes the clicked cell.
  g.grid->Selection().Clear();
  g.grid->Selection().Set(Cells(2, 4, 2, 4));
  th::KeyDown(VK_SHIFT);
  ClickCell(g, 5, 2);
  th::KeyUp(VK_SHIFT);
  EXPECT_EQ(g.grid->Selection().Range(), Cells(6, 7, 3, 4));
}

TEST(GridSelection, HeaderAndLabelClicksSelectDataRowsOnly) {
  GridOverTable g;  // ten data rows
  RECT r{};
  g.Pane().GetCellRect(0, 1, &r);
  // The cell rectangle gives only the horizontal position; 5 is a height inside the title bar.
  // Column index 1 is column 2, and its ten data rows are 1 up to 11.
  th::ClickAt(g.grid->TitleBar().GetHandle(), (r.left + r.right) / 2, 5);
  EXPECT_EQ(g.grid->Selection().Range(), Cells(1, 11, 2, 3)) << "never the header row";
  ASSERT_FALSE(g.table.selections.empty());
  ExpectItem(g.table.selections.back().items[0], 2, 1, 11);
  // A row label selects the row across all columns.
  const int h = g.Pane().RowHeight();
  // Labels are one row height tall, so 4 * h + 3 falls in the fifth. The row covers three columns
  // and is therefore reported as three items.
  th::ClickAt(g.grid->RowNumbers().GetHandle(), 10, 4 * h + 3);
  EXPECT_EQ(g.grid->Selection().Range(), Cells(5, 6, 1, 4));
  ASSERT_EQ(g.table.selections.back().items.size(), 3u);
  // Below the last label: cleared, reported as {0, 0, 0}.
  th::ClickAt(g.grid->RowNumbers().GetHandle(), 10, 10 * h + 3);
  EXPECT_FALSE(g.grid->Selection().Range().IsValid());
  ExpectItem(g.table.selections.back().items[0], 0, 0, 0);
  // A click right of the last column clears it too.
  ClickCell(g, 1, 1);
  // The three columns leave free space at the right of the pane, and the click just before made a
  // selection, so there is something to clear.
  th::ClickAt(g.Pane().GetHandle(), g.Pane().ClientWidth() - 2, 5);
  EXPECT_FALSE(g.grid->Selection().Range().IsValid());
}

TEST(GridSelection, RowModeSelectsWholeRowsAndRightScrolls) {
  // Seven data columns don't fit into 260 pixels, so Right has somewhere to scroll. The selection
  // already spans all columns and stays the same while the first column goes from 0 to 1.
  GridOverTable g(260, 200, [](Table& t) { t.columns = 8; }, [](gridtest::RecordingGrid& grid) { grid.rowMode = true; });
  g.grid->NewSelection();
  ClickCell(g, 3, 1);
  EXPECT_EQ(g.grid->Selection().Range(), Cells(4, 5, 1, 8));
  th::PressKey(VK_RIGHT);
  EXPECT_EQ(g.Pane().FirstColumn(), 1);
  EXPECT_EQ(g.grid->Selection().Range(), Cells(4, 5, 1, 8));
  th::PressKey(VK_DOWN);
  EXPECT_EQ(g.grid->Selection().Range(), Cells(5, 6, 1, 8));
}

TEST(GridSelection, KeysMoveTheCellAndStopAtTheEnds) {
  // The pane is low on purpose: the 30 rows must not fit, or End and Page Down would have nothing
  // to scroll.
  GridOverTable g(420, 120, [](Table& t) { t.storedRows = 31; });  // 30 data rows, 3 columns
  const int V = g.Pane().VisibleRowCount();
  ClickCell(g, 0, 2);  // row 1, the last column
  th::PressKey(VK_RIGHT);
  EXPECT_EQ(g.grid->Selection().Range(), Cells(1, 2, 3, 4)) << "Right on the last column keeps the cell";
  th::KeyDown(VK_SHIFT);
  th::PressKey(VK_RIGHT);
  th::KeyUp(VK_SHIFT);
  EXPECT_EQ(g.grid->Selection().Range(), Cells(1, 2, 3, 4)) << "Shift+Right there changes nothing";
  th::PressKey(VK_UP);
  EXPECT_EQ(g.grid->Selection().Range(), Cells(1, 2, 3, 4)) << "never the header row";
  th::PressKey(VK_LEFT);
  th::PressKey(VK_DOWN);
  // Left went from column 3 to 2 and Down from row 1 to 2.
  EXPECT_EQ(g.grid->Selection().Range(), Cells(2, 3, 2, 3));
  th::PressKey(VK_END);
  // TopRow counts from 0, so with V rows visible the last full page starts at 30 - V.
  EXPECT_EQ(g.grid->TopRow(), 30 - V);
  const int top = g.grid->TopRow();
  th::PressKey(VK_NEXT);
  EXPECT_EQ(g.grid->TopRow(), top) << "Page Down on the last page";
  // Forty presses are more than the 30 rows, so the last row is reached wherever the cell was, and
  // the surplus presses must change nothing.
  for (int i = 0; i < 40; ++i) th::PressKey(VK_DOWN);
  EXPECT_EQ(g.grid->Selection().Range(), Cells(30, 31, 2, 3));
  EXPECT_TRUE(g.grid->IsRowVisible({30, 1}));
  th::PressKey(VK_HOME);
  EXPECT_EQ(g.grid->TopRow(), 0);
  th::PressKey(VK_PRIOR);
  EXPECT_EQ(g.grid->TopRow(), 0);
  // Only the difference matters from here: the first Esc adds one report for the clearing, the
  // second none.
  const auto reports = g.table.selections.size();
  th::PressKey(VK_ESCAPE);
  EXPECT_FALSE(g.grid->Selection().Range().IsValid());
  EXPECT_EQ(g.table.selections.size(), reports + 1);
  th::PressKey(VK_ESCAPE);
  EXPECT_EQ(g.table.selections.size(), reports + 1) << "Esc with nothing selected reports nothing";
}

TEST(GridSelection, TabMovesDownWhereTheCellAsksForIt) {
  // The key is (row, column), so only row 2, column 2 carries 0x800. The first Tab leaves it
  // downwards to row 3, where the cell has the default flags and the second Tab goes right to
  // column 3.
  GridOverTable g(420, 200, [](Table& t) { t.flags[{2, 2}] = 0x800 | 4; });
  g.grid->Selection().Set(Cells(2, 3, 2, 3));
  // Set doesn't go through the mouse, so the pane needs the focus before a key can reach it.
  SetFocus(g.Pane().GetHandle());
  th::PressKey(VK_TAB);
  EXPECT_EQ(g.grid->Selection().Range(), Cells(3, 4, 2, 3));
  th::PressKey(VK_TAB);
  EXPECT_EQ(g.grid->Selection().Range(), Cells(3, 4, 3, 4)) << "an ordinary cell: right";
}

TEST(GridSelection, AnEmptyTableSwallowsTheMovingKeys) {
  // One stored row is the header alone, so there are no data rows.
  GridOverTable g(420, 120, [](Table& t) { t.storedRows = 1; });
  SetFocus(g.Pane().GetHandle());
  for (UINT key : {VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_END, VK_HOME, VK_TAB, VK_RETURN}) {
    // KeyDown is called directly to see its answer: true means the grid took the key, even though
    // nothing can move.
    EXPECT_TRUE(g.grid->KeyDown(key, 1, 0)) << key;
    EXPECT_EQ(g.grid->TopRow(), 0) << key;
  }
  EXPECT_TRUE(g.table.selections.empty());
}

TEST(GridSelection, DeleteClearsCellsOnlyWhenTheClientSaysSo) {
  // The codes are what the client gets as value for each cell. A lone cell gets 1; in a block of
  // two by two the first gets 10, the last 12 and those between 8.
  struct Case {
    GridRange range;
    HRESULT answer;
    std::vector<int> codes;
    size_t cleared;
  };
  const Case cases[] = {
      {Cells(2, 4, 2, 4), S_FALSE, {10, 8, 8, 12}, 4},
      {Cells(2, 3, 2, 3), S_FALSE, {1}, 1},
      {Cells(2, 4, 2, 4), S_OK, {10, 8, 8, 12}, 0},
      {Cells(2, 3, 2, 3), E_FAIL, {1}, 0},
  };
  for (const Case& c : cases) {
    // A new grid and table for each case, so the recorded edits and texts start empty.
    GridOverTable g;
    g.table.cellEditAnswer = c.answer;
    g.grid->Selection().Set(c.range);
    SetFocus(g.Pane().GetHandle());
    th::PressKey(VK_DELETE);
    ASSERT_EQ(g.table.edits.size(), c.codes.size());
    for (size_t i = 0; i < c.codes.size(); ++i) {
      EXPECT_EQ(g.table.edits[i].flags, 8u) << "the data flags come first";
      EXPECT_EQ(g.table.edits[i].code, 1u);
      EXPECT_EQ(g.table.edits[i].value, c.codes[i]) << "the position code is the value";
    }
    EXPECT_EQ(g.table.edits[0].cell, MakePackedCell(std::uint32_t(c.range.firstColumn.value),
                                                    std::uint32_t(c.range.firstRow.value)));
    // The client is asked about each cell whatever it answers, but texts are set only after
    // S_FALSE. This count is needed because the loop below passes when there are no texts at all.
    EXPECT_EQ(g.table.setTexts.size(), c.cleared);
    for (const auto& [cell, text] : g.table.setTexts) EXPECT_EQ(text, L"");
  }
}

TEST(GridSelection, DraggingOverCellsSpansTheRectangle) {
  GridOverTable g;
  POINT a = g.CellPoint(1, 0), b = g.CellPoint(3, 2);
  th::MoveMouseTo(g.Pane().GetHandle(), a.x, a.y);
  th::MouseDown();
  th::MoveMouseTo(g.Pane().GetHandle(), b.x, b.y);
  th::MouseUp();
  // Pressed at row 2, column 1 and released at row 4, column 3; both corners belong to the range.
  EXPECT_EQ(g.grid->Selection().Range(), Cells(2, 5, 1, 4));
  ASSERT_FALSE(g.table.selections.empty());
  EXPECT_EQ(g.table.selections.back().items.size(), 3u);
  // The pressed cell is kept only for the length of the drag.
  EXPECT_FALSE(g.grid->Selection().PressCell().IsValid());
}
