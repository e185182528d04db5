// The grid over a small table as a user meets it: what it shows, how it is laid
// out, and how it scrolls (clamped at both ends, with or without rows).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "GridFakes.h"
#include "platform/win32/paint.h"
#include "platform/win32/sysparams.h"
#include "platform/win32/testhooks/input_hooks.h"
#include "platform/win32/testhooks/screenshot_hooks.h"
#include "tableview/GridScrollBars.h"
#include "tableview/GridTitleBar.h"
#include "tableview/RowNumbersPane.h"

using namespace TVF_Grid;
using gridtest::GridOverTable;
using gridtest::Table;
namespace th = win32::testhooks;

namespace {

// A null source window means screen coordinates, which is what GetWindowRect gives. The RECT is
// mapped as two points, its top left and bottom right corners.
RECT WindowRectIn(HWND window, HWND parent) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void ExpectRect(const RECT& r, int l, int t, int w, int h, const char* what) {
  EXPECT_EQ(r.left, l) << what;
  EXPECT_EQ(r.top, t) << what;
  EXPECT_EQ(r.right - r.left, w) << what;
  EXPECT_EQ(r.bottom - r.top, h) << what;
}

}  // namespace

TEST(GridControl, PaintsATableAUserCanRead) {
  GridOverTable g(
      420, 200,
      [](Table& t) {
        // The stored counts include a leading row and column that are not data, so 31 and 5 give
        // 30 data rows and 4 data columns.
        t.storedRows = 31;
        t.columns = 5;
        t.texts[{3, 2}] = L"1.25";
        t.flags[{4, 1}] = 0x4000 | 4;  // error cell
      },
      [](gridtest::RecordingGrid& grid) { grid.followLatestWanted = true; });
  // The range is first row, end row, first column, end column, and the ends are exclusive. This
  // selects rows 2 and 3 in column 2. Pane coordinates count from 0, so row 2, column 2 is cell
  // (1, 1) in the calls below.
  g.grid->Selection().Set({{2, 1}, {4, 1}, {2, 1}, {3, 1}});
  UpdateWindow(g.frame.GetHandle());
  const std::string path = ::testing::TempDir() + "grid.png";
  ASSERT_TRUE(th::WriteWindowPng(g.frame.GetHandle(), path.c_str()));
  // Set OX_GRID_PICTURE to a file path to keep a copy of the picture for viewing; the one in the
  // temporary folder is removed when the test program ends.
  if (const char* keep = std::getenv("OX_GRID_PICTURE"))
    std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);

  HWND pane = g.Pane().GetHandle();
  RECT selected{}, plain{};
  g.Pane().GetCellRect(1, 1, &selected);  // row 2, column 2: selected
  g.Pane().GetCellRect(0, 1, &plain);
  EXPECT_EQ(th::WindowPixel(pane, selected.left + 1, selected.bottom - 1), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(th::WindowPixel(pane, plain.left + 1, plain.bottom - 1), RGB(255, 255, 255));
  // Grid lines right of each column and under each row.
  EXPECT_EQ(th::WindowPixel(pane, plain.right, plain.top + 2), GetSysColor(COLOR_3DLIGHT));
  // The cell's rectangle stops short of its grid lines, so its exclusive right and bottom edges
  // are the coordinates of the line pixels themselves.
  EXPECT_EQ(th::WindowPixel(pane, plain.left + 3, plain.bottom), GetSysColor(COLOR_3DLIGHT));
  // The selected rows' labels are marked, the others raised.
  HWND labels = g.grid->RowNumbers().GetHandle();
  // Labels line up with the pane's rows: row 1 starts at 0 and row 2 at h. Each sample lies 5
  // pixels above the middle of its label; with h = 20 that would be y = 25 for the selected row 2
  // and y = 5 for row 1.
  const int h = g.Pane().RowHeight();
  EXPECT_EQ(th::WindowPixel(labels, 3, h + h / 2 - 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(th::WindowPixel(labels, 3, h / 2 - 5), GetSysColor(COLOR_BTNFACE));
  // The selected column's header too.
  HWND title = g.grid->TitleBar().GetHandle();
  EXPECT_EQ(th::WindowPixel(title, selected.left + 2, 2), GetSysColor(COLOR_BTNSHADOW));
  // Both rectangles belong to column 2 and share a left edge, so 3 pixels to the left of it is the
  // header of column 1, which isn't selected.
  EXPECT_EQ(th::WindowPixel(title, plain.left - 3, 2), GetSysColor(COLOR_BTNFACE));
}

TEST(GridControl, LayoutPlacesTitlesLabelsCellsAndBars) {
  GridOverTable g(420, 150, [](Table& t) { t.storedRows = 40; });
  const int T = g.grid->TitleFont().Height();
  const int vb = GetSystemMetrics(SM_CXVSCROLL);
  HWND grid = g.grid->GetHandle();
  EXPECT_EQ(g.grid->TitleHeight(), T + 3);
  EXPECT_TRUE(g.grid->VBarShown()) << "40 rows do not fit";
  EXPECT_FALSE(g.grid->HBarShown()) << "three columns of 100 px fit";
  // The grid keeps 1 pixel at the left and top. The labels take 40 more, so cells and titles start
  // at x = 41; the titles take T + 3, so cells and labels start at y = T + 4. That leaves 420 - 41
  // = 379 pixels less the bar's width for the cells, enough for three columns of 100.
  const int H = 150 - T - 4;
  ExpectRect(WindowRectIn(g.Pane().GetHandle(), grid), 41, T + 4, 420 - 40 - 1 - vb, H, "cells");
  ExpectRect(WindowRectIn(g.grid->TitleBar().GetHandle(), grid), 41, 1, 420 - 40 - 1 - vb, T + 3, "titles");
  ExpectRect(WindowRectIn(g.grid->RowNumbers().GetHandle(), grid), 1, T + 4, 40, H, "labels");
  ExpectRect(WindowRectIn(g.grid->VBar().GetHandle(), grid), 420 - vb, T + 4, vb, H + 2, "vertical bar");
  // The division drops a partly shown last row: only whole rows count as visible.
  EXPECT_EQ(g.Pane().VisibleRowCount(), H / g.Pane().RowHeight());
}

// Grid rows count from 1 and pane rows from 0, hence the 1 + target in the calls. Without
// scrollPastEnd the top row stops where the last row reaches the bottom; with it, row 95 of 100
// may stand on top with empty space below.
TEST(GridControl, ScrollingIsClampedAtBothEnds) {
  struct Case {
    int dataRows;
    bool pastEnd;
    int target;  // pane row asked for on top
    int top;     // pane row on top afterwards
  };
  const Case cases[] = {
      {100, false, 95, 0},  // filled in below: 100 − visible
      {100, true, 95, 95},
      {100, false, 500, 0},
      {0, false, 3, 0},     // an empty table keeps row 0 on top
      {0, true, 3, 0},
      {5, false, 4, 0},
  };
  for (const Case& c : cases) {
    GridOverTable g(300, 200, [&](Table& t) { t.storedRows = c.dataRows + 1; },
                    [&](gridtest::RecordingGrid& grid) { grid.scrollPastEnd = c.pastEnd; });
    const int V = g.Pane().VisibleRowCount();
    // The cases rely on this: with more than 5 visible rows, 100 - V is below 95, so target 95
    // really is clamped, and the table of 5 rows fits whole. With V = 10, targets 95 and 500 both
    // end at 90.
    ASSERT_GT(V, 5);
    int expected = c.top;
    if (c.dataRows == 100 && !c.pastEnd) expected = 100 - V;
    g.grid->ScrollRowToTop({1 + c.target, 1});
    EXPECT_EQ(g.grid->TopRow(), expected) << c.dataRows << " rows, to " << c.target;
    g.grid->ScrollRowToTop({1, 1});
    EXPECT_EQ(g.grid->TopRow(), 0);
    g.grid->ScrollRows(1);  // one wheel notch
    // A table that fits in the window doesn't move, so the notch counts only for the cases with
    // 100 rows.
    EXPECT_EQ(g.grid->TopRow(), c.dataRows > V ? 1 : 0);
    // The vertical bar's page down moves two rows, page up one.
    if (c.dataRows == 100 && !c.pastEnd) {
      g.grid->ScrollRowToTop({1, 1});
      SendMessageW(g.grid->GetHandle(), WM_VSCROLL, SB_PAGEDOWN, LPARAM(g.grid->VBar().GetHandle()));
      EXPECT_EQ(g.grid->TopRow(), 2);
      SendMessageW(g.grid->GetHandle(), WM_VSCROLL, SB_PAGEUP, LPARAM(g.grid->VBar().GetHandle()));
      EXPECT_EQ(g.grid->TopRow(), 1);
      SendMessageW(g.grid->GetHandle(), WM_VSCROLL, SB_BOTTOM, LPARAM(g.grid->VBar().GetHandle()));
      EXPECT_EQ(g.grid->TopRow(), 100 - V);
    }
  }
}

TEST(GridControl, ScrollRowToBottomMakesTheRowTheLastVisibleOne) {
  GridOverTable g(300, 200, [](Table& t) { t.storedRows = 101; });
  const int V = g.Pane().VisibleRowCount();
  g.grid->ScrollRowToBottom({1 + 29, 1});
  // The row asked for takes the last of V places, so V - 1 rows stand above it. With V = 10 the
  // top is 20, and rows 20 to 29 show.
  EXPECT_EQ(g.grid->TopRow(), 29 - (V - 1));
  EXPECT_TRUE(g.grid->IsRowVisible({1 + 29, 1}));
  EXPECT_FALSE(g.grid->IsRowVisible({1 + 30, 1}));
  // Here 5 - (V - 1) would be negative in a pane of more than 6 rows, so the top stays at row 0.
  g.grid->ScrollRowToBottom({1 + 5, 1});
  EXPECT_EQ(g.grid->TopRow(), 0);
}

TEST(GridControl, ScrollToColumnRaisesOneEventPerChange) {
  GridOverTable g(260, 150, [](Table& t) { t.columns = 8; });
  auto& events = g.grid->events;
  // Building the grid may already have raised events; clearing them lets the counts below cover
  // the scrolling alone.
  events.clear();
  g.grid->ScrollToColumn({1 + 2, 1});
  EXPECT_EQ(g.Pane().FirstColumn(), 2);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, kGridFirstColumnChanged);
  // The event carries the column counted from 1, while FirstColumn counts from 0: column 3 is
  // index 2.
  EXPECT_EQ(events[0].a, 3u);
  g.grid->ScrollToColumn({1 + 2, 1});
  EXPECT_EQ(events.size(), 1u) << "the current first column raises nothing";
  // Beyond the last column: the last first column that leaves no empty space.
  g.grid->ScrollToColumn({1 + 50, 1});
  EXPECT_EQ(g.Pane().FirstColumn(), g.Pane().LastFirstColumn());
  // Makes sure the clamped position differs from index 2, where the grid already stood; otherwise
  // the check above could pass without a scroll.
  EXPECT_GT(g.Pane().LastFirstColumn(), 2);
  g.grid->ScrollToColumn({1, 1});
  events.clear();
  EXPECT_EQ(g.grid->ScrollColumns(-1), 0) << "can't move: the first column's index";
  EXPECT_TRUE(events.empty());
}

TEST(GridControl, EventsWaitForDataColumnsExceptWidthChanges) {
  GridOverTable g(300, 150, [](Table& t) { t.columns = 1; });  // the leading column only
  ASSERT_FALSE(g.grid->HasDataColumns());
  ASSERT_EQ(g.Pane().ColumnCount(), 1) << "one empty placeholder column";
  EXPECT_EQ(g.Pane().Column(0)->width, 100);
  // Of the three notifications that follow, the move and the first column change are dropped while
  // there is no data column. The width change gets through, with the column in a and the new width
  // in b.
  g.grid->events.clear();
  g.grid->OnColumnMoved({1, 1}, {2, 1});
  g.grid->OnFirstColumnChanged({2, 1});
  g.grid->OnColumnWidthChanged({1, 1}, 60);
  ASSERT_EQ(g.grid->events.size(), 1u);
  EXPECT_EQ(g.grid->events[0].id, kGridColumnWidthChanged);
  EXPECT_EQ(g.grid->events[0].a, 1u);
  EXPECT_EQ(g.grid->events[0].b, 60u);
}

TEST(GridControl, AClickOnTheCornerAsksToClearTheSelection) {
  GridOverTable g;
  g.grid->events.clear();
  // The titles start at x = 41 and the labels below the title row, so the point (5, 5) lies on the
  // grid window itself and no child window takes the click.
  th::ClickAt(g.grid->GetHandle(), 5, 5);
  ASSERT_EQ(g.grid->events.size(), 1u);
  EXPECT_EQ(g.grid->events[0].id, kGridClearSelection);
}

TEST(GridControl, PrepareCellSetsTheColoursOfTheCell) {
  GridOverTable g;
  g.grid->Selection().Set({{2, 1}, {3, 1}, {2, 1}, {3, 1}});
  HDC dc = CreateCompatibleDC(nullptr);
  const COLORREF red = RGB(200, 0, 0);
  struct Case {
    GridCell cell;
    int kind;
    const COLORREF* colour;
    COLORREF bk;
    COLORREF text;
  };
  // The selection covers row 2 only. A cell's own colour becomes the background when the cell is
  // selected and the text colour when it isn't. Kind 2 overrides the latter with a fixed grey,
  // even though a colour is passed.
  const Case cases[] = {
      {{{2, 1}, {2, 1}}, 0, nullptr, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)},
      {{{2, 1}, {2, 1}}, 0, &red, red, GetSysColor(COLOR_HIGHLIGHTTEXT)},
      {{{3, 1}, {2, 1}}, 0, nullptr, RGB(255, 255, 255), RGB(0, 0, 0)},
      {{{3, 1}, {2, 1}}, 0, &red, RGB(255, 255, 255), red},
      {{{3, 1}, {2, 1}}, 2, &red, RGB(255, 255, 255), RGB(64, 64, 64)},
  };
  for (const Case& c : cases) {
    g.grid->PrepareCell(dc, c.cell, c.kind, c.colour);
    EXPECT_EQ(GetBkColor(dc), c.bk) << c.cell.row.value << " kind " << c.kind;
    EXPECT_EQ(GetTextColor(dc), c.text) << c.cell.row.value << " kind " << c.kind;
  }
  DeleteDC(dc);
}

TEST(GridControl, RowLabelsAndCellData) {
  GridOverTable g(300, 150, [](Table& t) {
    t.texts[{2, 1}] = L"abc";
    t.flags[{2, 1}] = 0x8;
    t.texts[{3, 1}] = L"7";
    t.flags[{3, 1}] = 0x8;
    t.texts[{4, 1}] = L"99999999999";
    t.flags[{4, 1}] = 0x8;
  });
  std::wostringstream first;
  g.grid->WriteRowLabel({1, 1}, first);
  EXPECT_EQ(first.str(), L"1") << "plain numbers before the table view's set-up";
  // A row past the end of the table writes nothing, so the stream stays empty.
  std::wostringstream beyond;
  g.grid->WriteRowLabel({1 + 10, 1}, beyond);
  EXPECT_EQ(beyond.str(), L"");
  struct Case {
    int row;
    int value;
  };
  // Text that gives no 32-bit number reads as 0x80000001: abc has no digits, and 99999999999 is
  // above 4294967295. Row 5 has no flags set here and comes back as string data instead, which the
  // casts tell apart.
  for (Case c : {Case{2, int(0x80000001u)}, Case{3, 7}, Case{4, int(0x80000001u)}}) {
    auto data = g.grid->GetCellData({{c.row, 1}, {1, 1}});
    auto* choice = dynamic_cast<TVF_CellUint32Data*>(data.get());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetValue(), c.value) << c.row;
  }
  auto text = g.grid->GetCellData({{5, 1}, {1, 1}});
  ASSERT_NE(dynamic_cast<TVF_CellStringData*>(text.get()), nullptr);
  EXPECT_STREQ(text->GetText().CStr(), L"r5c1");
}

TEST(GridControl, GridFontIsTenPointsTrueTypeOnlyOnAPrinter) {
  HDC screen = GetDC(nullptr);
  HDC printer = CreateDCW(L"WINSPOOL", L"Printer", nullptr, nullptr);
  ASSERT_NE(printer, nullptr);
  GridFont onScreen, recorded;  // recorded: on the printer
  CreateGridFont(onScreen, screen, false);
  CreateGridFont(recorded, printer, true);
  // Ten points in pixels: at 96 dots per inch, 10 * 96 / 72 is 13.3, which MulDiv rounds to 13.
  // The height is positive, so it means the cell height and not the character height.
  EXPECT_EQ(onScreen.font->GetLogFont().lfHeight, MulDiv(10, GetDeviceCaps(screen, LOGPIXELSY), 72));
  EXPECT_EQ(onScreen.font->GetLogFont().lfOutPrecision, OUT_DEFAULT_PRECIS);
  EXPECT_EQ(onScreen.font->GetLogFont().lfWeight, FW_NORMAL);
  EXPECT_EQ(recorded.font->GetLogFont().lfOutPrecision, OUT_TT_ONLY_PRECIS);
  EXPECT_EQ(recorded.font->GetLogFont().lfWeight, FW_BOLD);
  // The metrics are the DC's own font's, read without selecting the new one.
  TEXTMETRICW system{};
  HDC fresh = CreateCompatibleDC(nullptr);
  SelectObject(fresh, GetStockObject(SYSTEM_FONT));
  GetTextMetricsW(fresh, &system);
  EXPECT_EQ(onScreen.metrics.tmHeight, system.tmHeight);
  EXPECT_EQ(onScreen.metrics.tmAveCharWidth, system.tmAveCharWidth);
  // DCs that were created are deleted, while the screen's DC came from GetDC and has to be
  // released.
  DeleteDC(fresh);
  DeleteDC(printer);
  ReleaseDC(nullptr, screen);
}
