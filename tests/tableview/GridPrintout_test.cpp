// The grid printout: strips across and pages down as tables of cases, the
// rows of each page, the header band, and a printed PDF at 600 dpi.
#include "tableview/GridPrintout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/services/PrintService.h"
#include "platform/win32/testhooks/gdi_hooks.h"
#include "tableview/GridPane.h"
#include "tests/support/temp_folder.h"
#include "tests/tableview/GridFakes.h"

namespace {

using TVF_Grid::CountPageRows;
using TVF_Grid::LayOutStrips;

TEST(GridPrintout, StripsAcrossAsATableOfCases) {
  struct Case {
    std::vector<int> widths;
    int rowNumbers;
    int strips;
    std::vector<int> left;
  };
  const int W = 1000;
  const Case cases[] = {
      {{600, 600, 300}, 0, 2, {0, 1000, 1600}},         // the second column does not fit
      {{500, 500, 100}, 0, 2, {0, 500, 1000}},          // an exact fill keeps the next column for the next strip
      {{300, 400}, 400, 2, {400, 1000}},                // the row numbers open the first strip
      {{2500}, 0, 3, {0}},                              // a wide column runs on into the following strips
      {{300, 2500}, 0, 4, {0, 1000}},                    // ... and starts a strip of its own when little is used
      {{700, 1500, 100}, 0, 3, {0, 700, 2200}},         // ... but runs on from a strip more than half used
      {{}, 0, 1, {}},
  };
  for (const Case& c : cases) {
    const auto layout = LayOutStrips(c.widths, c.rowNumbers, W);
    EXPECT_EQ(layout.strips, c.strips) << c.widths.size() << " " << c.rowNumbers;
    EXPECT_EQ(layout.left, c.left) << c.widths.size() << " " << c.rowNumbers;
  }
  EXPECT_EQ(LayOutStrips({100, 200}, 0, 0).strips, 1);  // no page width: no loop, one strip
}

TEST(GridPrintout, PagesDownAsATableOfCases) {
  struct Case {
    int rows, height, rowHeight, band;
    int first, per, pagesDown;
  };
  const Case cases[] = {
      {132, 1000, 30, 40, 32, 33, 5},   // the last row lands on a fifth page
      {1000, 1040, 20, 40, 50, 52, 20},
      {0, 1000, 30, 40, 32, 33, 1},     // the header alone
      {32, 1000, 30, 40, 32, 33, 1},
      {33, 1000, 30, 40, 32, 33, 2},
      {10, 1000, 0, 40, 0, 0, 0},       // no row height
      {10, 0, 30, 40, 0, 0, 0},         // no page height
      {10, 20, 30, 0, 0, 0, 0},         // no row fits a page
  };
  for (const Case& c : cases) {
    const auto r = CountPageRows(c.rows, c.height, c.rowHeight, c.band);
    EXPECT_EQ(r.onFirstPage, c.first) << c.rows << " " << c.height;
    EXPECT_EQ(r.perPage, c.per) << c.rows;
    EXPECT_EQ(r.pagesDown, c.pagesDown) << c.rows;
    int total = 0;
    for (int v = 0; v < r.pagesDown; ++v) total += r.Count(v, c.rows);
    EXPECT_EQ(total, r.pagesDown ? c.rows : 0) << c.rows;
  }
  const auto r = CountPageRows(1000, 1040, 20, 40);
  EXPECT_EQ(r.First(0), 0);
  EXPECT_EQ(r.Count(0, 1000), 50);
  EXPECT_EQ(r.First(1), 50);
  EXPECT_EQ(r.Count(1, 1000), 52);
  EXPECT_EQ(r.First(2), 102);
  EXPECT_EQ(CountPageRows(132, 1000, 30, 40).Count(4, 132), 1);
}

class GridPrintoutPdf : public ::testing::Test {
 protected:
  void TearDown() override { win32::testhooks::ResetPrintSettings(); }
};

TEST_F(GridPrintoutPdf, ALongTablePrintsAtSixHundredDpiOnSeveralPagesWithItsOwnRows) {
  oxtest::TempFolder folder;
  win32::testhooks::PrintSettings settings;
  settings.dpi = 600;
  settings.outputPath = (folder / "grid.pdf").string();
  win32::testhooks::SetPrintSettings(settings);
  gridtest::GridOverTable g(420, 240, [](gridtest::Table& t) { t.storedRows = 301; });
  auto* printout = new TVF_Grid::GridPrintout(nullptr, &g.table, 8, g.grid, WYK::String(L"Doc: Table"), true, true);
  printout->AddRef();
  host::PrintService* service = host::PrintService::Create();
  ASSERT_EQ(service->PrintPrintout(printout, 1), S_OK);
  ASSERT_EQ(service->Jobs().size(), 1u);
  const auto& job = service->Jobs()[0];
  EXPECT_EQ(printout->LineWidth(), 11);
  const int rows = printout->RowsOnFirstPage(), per = printout->RowsPerPage();
  ASSERT_GT(rows, 0);
  EXPECT_EQ(job.pagesPrinted, printout->Strips() * (1 + (300 - rows + per - 1) / per));
  EXPECT_GT(job.pagesPrinted, 1);
  EXPECT_GT(printout->HeaderBand(), 0);
  // The last page drawn holds the table's last rows.
  EXPECT_EQ(printout->LastFirstRow() + printout->LastRowCount(), 300);
  EXPECT_FALSE(oxtest::ReadFile(job.file).empty());
  // The live grid is as it was.
  EXPECT_FALSE(g.grid->printing);
  EXPECT_FALSE(g.grid->noHighlight);
  printout->Release();
  service->Release();
}

TEST_F(GridPrintoutPdf, WithoutHeadersThereIsNoBandAndASelectionPrintsItsRowsOnly) {
  gridtest::GridOverTable g(420, 240, [](gridtest::Table& t) { t.storedRows = 301; });
  g.grid->Selection().Set({{10, 1}, {20, 1}, {1, 1}, {1 + g.grid->ColumnCount(), 1}});
  auto* printout = new TVF_Grid::GridPrintout(nullptr, &g.table, 8, g.grid, WYK::String(L"t"), false, false);
  printout->AddRef();
  host::PrintService* service = host::PrintService::Create();
  ASSERT_EQ(service->PrintPrintout(printout, 1), S_OK);
  EXPECT_EQ(printout->HeaderBand(), 0);
  EXPECT_EQ(service->Jobs()[0].pagesPrinted, 1);
  EXPECT_EQ(printout->LastRowCount(), 10);
  EXPECT_EQ(g.grid->RowCount(), 300);  // the rows are back
  printout->Release();
  service->Release();
}

TEST_F(GridPrintoutPdf, APrintoutWhoseGridHasGoneHasNoPages) {
  gridtest::Table data;  // the manager's data, which outlives the grid
  auto* g = new gridtest::GridOverTable(420, 240);
  auto* printout = new TVF_Grid::GridPrintout(nullptr, &data, 8, g->grid, WYK::String(L"t"), true, true);
  printout->AddRef();
  g->renderer->Detach();  // as the table view does when it goes
  delete g;
  int pages = -1;
  const RECT page{0, 0, 1000, 1000};
  printout->SetupDC(&page, nullptr, nullptr);
  EXPECT_EQ(printout->GetPageCount(&pages), S_OK);
  EXPECT_EQ(pages, 0);
  printout->Release();
}

}  // namespace
