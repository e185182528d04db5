// The table view's renderer: what a client's cells show, row labels, the
// printing row range, and a renderer that outlives its data or its grid.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "GridFakes.h"
#include "platform/win32/paint.h"
#include "platform/win32/testhooks/screenshot_hooks.h"

using namespace TVF_Grid;
using gridtest::GridOverTable;
using gridtest::Table;
namespace th = win32::testhooks;

namespace {

// The colours a cell shows, its grid lines left out.
std::set<COLORREF> CellColours(GridOverTable& g, int row, int column) {
  // Pixels are read back from the window, so a pending paint has to run first. Without this call a
  // test that has just called RepaintAll could see the old picture.
  UpdateWindow(g.frame.GetHandle());
  RECT r{};
  EXPECT_TRUE(g.Pane().GetCellRect(row, column, &r));
  std::set<COLORREF> seen;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) seen.insert(th::WindowPixel(g.Pane().GetHandle(), x, y));
  return seen;
}

// The size is tested before begin() is dereferenced, so an empty cell rectangle counts as not
// blank instead of reading past an empty set.
bool Blank(GridOverTable& g, int row, int column) {
  auto colours = CellColours(g, row, column);
  return colours.size() == 1 && *colours.begin() == RGB(255, 255, 255);
}

// Lives on the test's stack, so the reference counts are constants and Release never deletes it.
struct Manager final : ITableViewMgrInternal {
  int width = 100;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE MoveColumn(UINT, UINT, UINT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetColumnWidth(UINT, UINT, int* w) override {
    *w = width;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetColumnWidth(UINT, UINT, int) override { return S_OK; }
};

}  // namespace

TEST(TVF_Renderer, ChoiceCellsShowTheirTitleOrNothing) {
  GridOverTable g(420, 200, [](Table& t) {
    const int choice = 0x8 | 0x2;
    // The texts cover a negative number, a non-number, a number without a title and a valid one.
    // The keys are data rows, one more than the pane rows that Blank takes: pane row 3 is data row
    // 4.
    t.texts[{1, 1}] = L"-3";
    t.flags[{1, 1}] = choice;
    t.texts[{2, 1}] = L"abc";
    t.flags[{2, 1}] = choice;
    t.texts[{3, 1}] = L"5";  // no such channel
    t.flags[{3, 1}] = choice;
    t.texts[{4, 1}] = L"1";
    t.flags[{4, 1}] = choice;
    t.texts[{5, 1}] = L"1";
    t.flags[{5, 1}] = 0x8;  // without 0x2 the text goes
    t.texts[{6, 1}] = L"1";
    t.flags[{6, 1}] = 0x8 | 0x80;
    t.flags[{7, 1}] = 0x100;  // hidden
  });
  g.grid->channelTitles = {{1, WYK::String(L"Flow")}};
  g.grid->RepaintAll();
  for (int row : {0, 1, 2, 4, 6}) EXPECT_TRUE(Blank(g, row, 0)) << "data row " << row + 1;
  EXPECT_FALSE(Blank(g, 3, 0)) << "the title of channel 1";
  // Titles were looked up for channels that have none. A lookup that inserts, as std::map's
  // operator[] does, would have grown the map.
  EXPECT_EQ(g.grid->channelTitles.size(), 1u) << "looking up adds no entry";
  auto placeholder = CellColours(g, 5, 0);
  EXPECT_TRUE(placeholder.count(RGB(128, 128, 128))) << "<Select Channel> in grey";
}

TEST(TVF_Renderer, RowsBeyondTheStoredRowsAreBlank) {
  GridOverTable g(420, 300, [](Table& t) { t.storedRows = 4; });
  EXPECT_EQ(g.grid->RowCount(), 3);
  EXPECT_FALSE(Blank(g, 2, 0));
  // Pane row 2 is data row 3: inside four stored rows but beyond two. The paint has to compare
  // with the client's current count, since no Refresh has run.
  g.table.storedRows = 2;  // the client lost rows without a refresh yet
  g.grid->RepaintAll();
  EXPECT_TRUE(Blank(g, 2, 0));
}

TEST(TVF_Renderer, RowLabelsComeFromTheLeadingColumn) {
  GridOverTable g(420, 200, [](Table& t) {
    t.texts[{2, 0}] = L"0:20";
    t.flags[{2, 0}] = 0x1000;
  });
  g.grid->rendererLabels = true;
  std::wostringstream out;
  // The index names column 1, yet the label is the text of column 0. The expected value gets its
  // closing NUL by concatenation, because a literal passed to std::wstring ends at its first NUL.
  g.grid->WriteRowLabel({2, 1}, out);
  EXPECT_EQ(out.str(), std::wstring(L"   0:20") + L'\0');
}

TEST(TVF_Renderer, PrintingASelectionNarrowsTheRowsUntilItEnds) {
  GridOverTable g(420, 200, [](Table& t) { t.storedRows = 21; });
  ASSERT_EQ(g.grid->RowCount(), 20);
  // The end row is exclusive: rows 4 to 8 are selected, so the count during the print range is 9 -
  // 4 = 5.
  g.grid->Selection().Set({{4, 1}, {9, 1}, {1, 1}, {4, 1}});
  g.renderer->BeginPrintRange();
  EXPECT_EQ(g.grid->RowCount(), 5);
  g.renderer->EndPrintRange();
  EXPECT_EQ(g.grid->RowCount(), 20);
  // Printing the whole table wins over the selection, which is still set, so the range stays at 20
  // rows.
  g.grid->wholeTablePrinting = true;
  g.renderer->BeginPrintRange();
  EXPECT_EQ(g.grid->RowCount(), 20);
  g.renderer->EndPrintRange();
  EXPECT_EQ(g.grid->RowCount(), 20);
}

TEST(TVF_Renderer, PrintedRowsAreTheSelectedOnes) {
  GridOverTable g(420, 200, [](Table& t) { t.storedRows = 21; });
  // Selects rows 4, 5 and 6. The page starts at its second row, which maps to the second selected
  // row, so only 5 and 6 are painted: the cursor moves from 2 to 4 and the end drops from 11 to 7.
  g.grid->Selection().Set({{4, 1}, {7, 1}, {1, 1}, {4, 1}});
  g.grid->printing = true;
  HDC dc = CreateCompatibleDC(nullptr);
  UniformRowPosCursor cursor(0, 1 + 1, 1 + 10, 17);  // the page's rows 2 to 10
  ColumnPlacement place{0, 0, 100, 0, 300};
  GridIndex end{1 + 10, 1};
  int widest = 0, lowest = 0;
  EXPECT_TRUE(g.renderer->PaintColumn(dc, place, cursor, &end, &widest, &lowest));
  EXPECT_EQ(end.value, 7) << "bounded by the selection";
  EXPECT_EQ(cursor.index, 1 + 1 + 2) << "rows 5 and 6: the selection's from the page's second row on";
  DeleteDC(dc);
  g.grid->printing = false;
}

TEST(TVF_Renderer, StoredWidthsAreClampedAndAClientWithoutColumnsHasNone) {
  // Declared before the grids, so it outlives each renderer attached to it.
  Manager manager;
  for (int width : {-50, 0, 1 << 30}) {
    GridOverTable g;
    manager.width = width;
    // The manager has to be attached before Refresh, which builds the columns from its widths. -50
    // and 0 must come up to the minimum, and 1 << 30 down to at most 0x7FFF.
    g.renderer->Attach(&manager, &g.table, static_cast<ITableDataManager*>(&g.table), 8);
    g.Refresh();
    ASSERT_EQ(g.Pane().ColumnCount(), 3);
    EXPECT_GE(g.Pane().Column(0)->width, GridColumn::kMinimumWidth) << width;
    EXPECT_LE(g.Pane().Column(0)->width, 0x7FFF) << width;
  }
  GridOverTable none(420, 200, [](Table& t) { t.columns = 0; });
  EXPECT_EQ(none.renderer->ColumnEntries(), 0);
  EXPECT_EQ(none.Pane().ColumnCount(), 0);
  UpdateWindow(none.frame.GetHandle());  // paints white, no column touched
  EXPECT_EQ(th::WindowPixel(none.Pane().GetHandle(), 5, 5), RGB(255, 255, 255));
}

TEST(TVF_Renderer, DetachedOrOrphanedItPaintsNothing) {
  // On the heap, so that the test can end the grid's life while the renderer goes on.
  auto* g = new GridOverTable;
  g->renderer->Detach();
  g->grid->RepaintAll();
  UpdateWindow(g->frame.GetHandle());
  g->Refresh();
  EXPECT_EQ(g->grid->RowCount(), 0);
  // A printout may keep the renderer after the grid went.
  TVF_Renderer* kept = g->renderer;
  // This reference keeps the renderer alive through the delete. Afterwards Grid() is null, and
  // Refresh and both print range calls have to cope with that.
  kept->AddRef();
  delete g;
  EXPECT_EQ(kept->Grid(), nullptr);
  kept->Refresh();
  kept->BeginPrintRange();
  kept->EndPrintRange();
  kept->Release();
}
