// Column headers: the resize cursor, sizing and moving columns by drag, and
// the row-numbers column with its drag scrolling and the follow-latest button.
#include <gtest/gtest.h>

#include "GridFakes.h"
#include "platform/win32/input.h"
#include "platform/win32/testhooks/clock_hooks.h"
#include "platform/win32/testhooks/input_hooks.h"
#include "platform/win32/testhooks/menu_hooks.h"
#include "platform/win32/testhooks/screenshot_hooks.h"
#include "tableview/GridScrollBars.h"
#include "tableview/GridTitleBar.h"
#include "tableview/RowNumbersPane.h"
#include "tableview/SnapGadgetWindowBase.h"

using namespace TVF_Grid;
using gridtest::GridOverTable;
using gridtest::Table;
namespace th = win32::testhooks;

namespace {

// The mouse has to be in place before the press, which happens where it stands. It then jumps to
// x1 in one move, so the window sees no positions between.
void Drag(HWND window, int x0, int y, int x1) {
  th::MoveMouseTo(window, x0, y);
  th::MouseDown();
  th::MoveMouseTo(window, x1, y);
  th::MouseUp();
}

}  // namespace

TEST(GridTitleBar, ResizeCursorOnlyNearAnEdgeWhenSizable) {
  GridOverTable g;
  HWND title = g.grid->TitleBar().GetHandle();
  const int edge = g.Pane().Column(0)->Right();
  struct Case {
    bool sizable;
    int dx;
    bool sizing;
  };
  // The edge catches the mouse up to and including three pixels on either side. The last case is
  // exactly on the edge and shows that columnsSizable alone can turn sizing off.
  for (Case c : {Case{true, 0, true}, Case{true, 3, true}, Case{true, -3, true}, Case{true, 4, false},
                 Case{true, -4, false}, Case{false, 0, false}}) {
    g.grid->columnsSizable = c.sizable;
    th::MoveMouseTo(title, edge + c.dx, 5);
    // LoadCursorW without an instance returns the shared system cursor, so comparing handles is
    // enough.
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.sizing ? IDC_SIZEWE : IDC_ARROW)) << c.dx << " " << c.sizable;
  }
}

TEST(GridTitleBar, DraggingAnEdgeResizesWithinTheMinimums) {
  GridOverTable g(640, 200);
  g.grid->columnsSizable = true;
  HWND title = g.grid->TitleBar().GetHandle();
  // Widen column 2 by 30.
  const int edge = g.Pane().Column(1)->Right();
  // Events from building the grid are dropped, so that the count below is the drag's alone.
  g.grid->events.clear();
  Drag(title, edge, 5, edge + 30);
  // The column started at 100 wide and the edge moved by 30. The event names it by number, so
  // index 1 is reported as 2.
  EXPECT_EQ(g.Pane().Column(1)->width, 130);
  EXPECT_EQ(g.Pane().Column(2)->left, g.Pane().Column(1)->Right() + 1) << "later columns follow";
  ASSERT_EQ(g.grid->events.size(), 1u);
  EXPECT_EQ(g.grid->events[0].id, kGridColumnWidthChanged);
  EXPECT_EQ(g.grid->events[0].a, 2u);
  EXPECT_EQ(g.grid->events[0].b, 130u);
  // Far to the left: never left of the earlier columns' minimums and gaps plus its own.
  const int edge2 = g.Pane().Column(2)->Right();
  // The mouse goes to 0, far past what the columns can give up. The sized column ends exactly at
  // its minimum, and the earlier ones must keep at least theirs.
  Drag(title, edge2, 5, 0);
  EXPECT_EQ(g.Pane().Column(2)->width, GridColumn::kMinimumWidth);
  EXPECT_GE(g.Pane().Column(0)->width, GridColumn::kMinimumWidth);
  EXPECT_GE(g.Pane().Column(1)->width, GridColumn::kMinimumWidth);
  EXPECT_EQ(g.Pane().Column(0)->left, 0) << "column 0 stays at 0";
  // Neighbouring columns stay one pixel apart however the widths change.
  for (int i = 1; i < 3; ++i) EXPECT_EQ(g.Pane().Column(i)->left, g.Pane().Column(i - 1)->Right() + 1);
}

TEST(GridTitleBar, MovingAHeaderReportsTheMoveOrEndsTheClick) {
  GridOverTable g(640, 200);
  g.grid->columnsMovable = true;
  HWND title = g.grid->TitleBar().GetHandle();
  // Fifty pixels in is the middle of a column that is 100 wide.
  const int mid0 = g.Pane().Column(0)->left + 50, mid2 = g.Pane().Column(2)->left + 50;
  g.grid->events.clear();
  Drag(title, mid0, 5, mid2);
  ASSERT_EQ(g.grid->events.size(), 1u);
  EXPECT_EQ(g.grid->events[0].id, kGridColumnMoved);
  // The event gives column numbers from 1: index 0 was dropped on index 2, reported as 1 and 3.
  EXPECT_EQ(g.grid->events[0].a, 1u);
  EXPECT_EQ(g.grid->events[0].b, 3u);
  EXPECT_FALSE(g.grid->TitleBar().IsMoving());
  g.table.clicks.clear();
  // The next press is at the same point as the first one, so only the time between them keeps it
  // from counting as a double click.
  th::AdvanceClock(1000);  // not a double click
  Drag(title, mid0, 5, mid0 + 10);
  // Ten pixels further is still the same column, so no second move is added to the first.
  EXPECT_EQ(g.grid->events.size(), 1u);
  ASSERT_EQ(g.table.clicks.size(), 1u) << "the same column: only the click on its header";
  // Row 0 in the packed cell stands for the header.
  EXPECT_EQ(g.table.clicks[0].second, MakePackedCell(1, 0));
}

TEST(GridTitleBar, RightOfTheColumnsClearsWithoutAMenu) {
  GridOverTable g;
  // The menu has an item, so when none appears below, the reason is the place of the click and not
  // an empty menu.
  g.table.menuItems = {L"Sort"};
  HWND title = g.grid->TitleBar().GetHandle();
  g.grid->Selection().Set({{2, 1}, {3, 1}, {2, 1}, {3, 1}});
  const int beyond = g.Pane().Column(2)->Right() + 10;
  th::ClickAt(title, beyond, 5, th::Button::Right);
  EXPECT_FALSE(g.grid->Selection().Range().IsValid());
  EXPECT_TRUE(th::MenuCalls().empty());
  // On a header the client's menu is offered and a choice goes back as an edit.
  th::QueueMenuAnswer(1);
  th::ClickAt(title, 50, 5, th::Button::Right);
  ASSERT_EQ(th::MenuCalls().size(), 1u);
  ASSERT_EQ(g.table.edits.size(), 1u);
  EXPECT_EQ(g.table.edits[0].code, 2u);
  EXPECT_EQ(g.table.edits[0].value, 0);
  EXPECT_EQ(g.table.edits[0].cell, MakePackedCell(1, 0));
}

TEST(RowNumbersPane, DraggingPastTheTopScrollsOneRowPerTick) {
  // Forty data rows, far more than fit. Row 6 is brought to the top, which is TopRow 5 because
  // that counts from 0.
  GridOverTable g(420, 150, [](Table& t) { t.storedRows = 41; });
  g.grid->ScrollRowToTop({1 + 5, 1});
  ASSERT_EQ(g.grid->TopRow(), 5);
  HWND labels = g.grid->RowNumbers().GetHandle();
  const int h = g.Pane().RowHeight();
  // One row height down is the second label, so the press is on row 7.
  th::MoveMouseTo(labels, 10, h + 2);  // row 7 on screen
  th::MouseDown();
  th::MoveMouseTo(labels, 10, -5);
  EXPECT_TRUE(g.grid->RowNumbers().AutoScrollPending());
  th::AdvanceClock(25);
  EXPECT_EQ(g.grid->TopRow(), 4) << "one row per tick";
  // Four rows remain above, so ten ticks are more than enough and the extra ones must stop at 0.
  // The position changes between -5 and -6 so that each step is a real mouse move.
  for (int i = 0; i < 10; ++i) {
    th::MoveMouseTo(labels, 10, -5 - i % 2);
    th::AdvanceClock(25);
  }
  EXPECT_EQ(g.grid->TopRow(), 0);
  th::MouseUp();
  EXPECT_EQ(g.grid->Selection().Range().firstRow.value, 1) << "the first data row, never the header";
  // The pressed row 7 stays in the range while its other end follows the scrolling up to row 1;
  // the end is exclusive, hence 8.
  EXPECT_EQ(g.grid->Selection().Range().endRow.value, 8);
}

TEST(RowNumbersPane, AWideLabelWidensTheColumn) {
  // The label of row 2 is set in column 0, where the table would otherwise answer with the row
  // number.
  GridOverTable g(420, 150, [](Table& t) { t.texts[{2, 0}] = L"a much wider row label"; });
  g.grid->rendererLabels = true;
  const int before = g.grid->RowLabelWidth();
  g.grid->RepaintAll();
  // Makes the pending paint happen now, so that the width is read after the labels were drawn.
  UpdateWindow(g.frame.GetHandle());
  EXPECT_GT(g.grid->RowLabelWidth(), before);
  RECT r{};
  GetWindowRect(g.grid->RowNumbers().GetHandle(), &r);
  // The window itself must have grown too, not only the stored width.
  EXPECT_EQ(r.right - r.left, g.grid->RowLabelWidth());
}

TEST(RowNumbersPane, NoMenuWithoutACellMenu) {
  GridOverTable g;
  // The client has an item to offer, but without the interface the grid has nobody to ask for it.
  g.grid->cellMenu = nullptr;
  g.table.menuItems = {L"Insert"};
  th::ClickAt(g.grid->RowNumbers().GetHandle(), 10, 5, th::Button::Right);
  EXPECT_TRUE(th::MenuCalls().empty());
}

TEST(FollowLatest, ButtonUnderTheBarTogglesAndTellsTheClient) {
  // Two data rows need no vertical bar. The button is asked for in the options, before the grid is
  // created.
  GridOverTable g(420, 150, [](Table& t) { t.storedRows = 3; },
                  [](gridtest::RecordingGrid& grid) { grid.followLatestWanted = true; });
  SnapGadgetWindowBase* strip = g.grid->FollowLatestWindow();
  ASSERT_NE(strip, nullptr);
  EXPECT_FALSE(g.grid->VBarShown());
  EXPECT_FALSE(IsWindowVisible(strip->GetHandle())) << "hidden with the vertical bar";
  // The grid learns of the new count only through Refresh; with 199 data rows the bar appears and
  // the button with it.
  g.table.storedRows = 200;
  g.Refresh();
  ASSERT_TRUE(g.grid->VBarShown());
  EXPECT_TRUE(IsWindowVisible(strip->GetHandle()));
  RECT bar{}, button{};
  GetWindowRect(g.grid->VBar().GetHandle(), &bar);
  GetWindowRect(strip->GetHandle(), &button);
  // The button may overlap the lower end of the bar by up to two pixels.
  EXPECT_GE(button.top, bar.bottom - 2) << "under the bar";
  EXPECT_EQ(button.left, bar.left - 1);

  // SendMessageW returns after the command is handled, so the state can be checked at once. The
  // same command sent again switches following off, and the client hears of both changes.
  SendMessageW(g.grid->GetHandle(), WM_COMMAND, kShowLatestRowCommand, 0);
  EXPECT_TRUE(g.grid->followLatest);
  EXPECT_TRUE(strip->IsPressed());
  SendMessageW(g.grid->GetHandle(), WM_COMMAND, kShowLatestRowCommand, 0);
  ASSERT_EQ(g.table.follows.size(), 2u);
  EXPECT_EQ(g.table.follows[0].second, VARIANT_TRUE);
  EXPECT_EQ(g.table.follows[1].second, VARIANT_FALSE);
  EXPECT_EQ(g.table.follows[1].first, 8u);
}
