// The log window over a module document: its table data (cell texts, flags,
// counts and names), its layout at 96 and 144 DPI and when minimised, the size
// query, and painting that does not paint again.
#include "windows/OxaventTextView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/StringOutParam.h"
#include "platform/win32/testhooks/display_hooks.h"
#include "platform/win32/user.h"
#include "tableview/TVF_TableView.h"
#include "tableview/TVF_TableViewMgr.h"
#include "tests/engine/DocFixture.h"
#include "tests/windows/TestApplication.h"

namespace {

using Oxavent::OxaventTextView;
using Oxavent::ResultColumn;

class LogWindowTest : public doctest::DocTest {
 protected:
  // The channels are set up before MakeDoc creates the document, and the result table is built
  // before a view is made over it. The document pointer is a separate interface reference, which
  // TearDown has to release before the base class takes the document down.
  void SetUp() override {
    DocTest::SetUp();
    windowstest::App();
    GasChannels(L"\u00B0C", 0);
    MakeDoc();
    Doc()->BuildResultTable(false);
    Doc()->QueryInterface(uuidof<IDocument>(), reinterpret_cast<void**>(document.Out()));
    frame = CreateWindowExW(0, L"STATIC", L"frame", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr, nullptr,
                            nullptr);
    // This wraps the window that already exists instead of creating one, so the frame has to be
    // destroyed separately in TearDown, after the view and the wrapper have gone.
    parent = std::make_unique<OWL::TWindow>(frame);
  }
  void TearDown() override {
    view.reset();
    parent.reset();
    DestroyWindow(frame);
    document.Release();
    win32::testhooks::ResetDisplay();
    DocTest::TearDown();
  }
  // The size goes into Attr before Create, which makes the window from it. A failed assertion
  // leaves only this helper, and the calling test carries on.
  void MakeView(int w = 600, int h = 400) {
    view = std::make_unique<OxaventTextView>(parent.get(), nullptr, nullptr, document.Get(), nullptr);
    view->Attr.W = w;
    view->Attr.H = h;
    ASSERT_TRUE(view->Create());
  }
  // The arguments are row then column, but a packed cell takes the column first; swapping them
  // would read the table transposed.
  std::wstring Cell(int row, int column) {
    WYK::String text;
    EXPECT_EQ(view->TableData()->GetCellText(0, MakePackedCell(std::uint32_t(column), std::uint32_t(row)),
                                             WYK::StringOutParam(text)),
              S_OK);
    return text.CStr();
  }
  static int Width(const RECT& r) { return r.right - r.left; }
  static int Height(const RECT& r) { return r.bottom - r.top; }

  ReleaseInterfacePtr<IDocument> document;
  HWND frame = nullptr;
  std::unique_ptr<OWL::TWindow> parent;
  std::unique_ptr<OxaventTextView> view;
};

TEST_F(LogWindowTest, CellTextsShowNamesWithUnitsAndValuesWithTheirDecimals) {
  // Each column grows by itself, so the table can have columns of different lengths. Row 0 of the
  // cells is the header, which puts these first values in row 1. The number of decimals depends on
  // the column: 0.1234 is shown as 0.123 for VO2, but 12.5 keeps one decimal for time.
  Table()->AppendValue(ResultColumn::RowNumber, 7);
  Table()->AppendValue(ResultColumn::Time, 12.5f);
  Table()->AppendValue(ResultColumn::VO2, 0.1234f);
  Table()->AppendValue(ResultColumn::RER, 0.8f);
  MakeView();
  struct Case {
    int row, column;
    std::wstring text;
  };
  const Case cases[] = {
      {0, ResultColumn::RowNumber, L""},       // no name: an empty header
      {0, ResultColumn::Time, L"Time (s)"},
      {0, ResultColumn::RER, L"RER"},          // no units
      {1, ResultColumn::RowNumber, L"7"},
      {1, ResultColumn::Time, L"12.5"},
      {1, ResultColumn::VO2, L"0.123"},
      {1, ResultColumn::RER, L"0.800"},
      {2, ResultColumn::Time, L""},            // a row past the end
      {1, 40, L""},                            // a column past the end
  };
  for (const Case& c : cases) EXPECT_EQ(Cell(c.row, c.column), c.text) << c.row << "," << c.column;

  // Flags: the header row bold, the row-number column marked.
  int flags = -1;
  // The two marks are separate bits that add up: 16 for row 0 and 32 for column 0, so the corner
  // cell has 48. The packed cell (0, 3) is column 0 of row 3, hence 32.
  const std::pair<PackedCell, int> expected[] = {{MakePackedCell(0, 0), 48}, {MakePackedCell(0, 3), 32},
                                                 {MakePackedCell(2, 0), 16}, {MakePackedCell(2, 3), 0}};
  for (const auto& [cell, f] : expected) {
    EXPECT_EQ(view->TableData()->GetCellFlags(0, cell, &flags), S_OK);
    EXPECT_EQ(flags, f);
  }
  int count = 0;
  EXPECT_EQ(view->TableData()->GetColumnCount(0, &count), S_OK);
  EXPECT_EQ(count, 8);
  EXPECT_EQ(view->TableData()->GetStoredRowCount(0, &count), S_OK);
  EXPECT_EQ(count, 2);  // the longest column and the header row
  WYK::String name;
  EXPECT_EQ(view->TableData()->GetName(0, WYK::StringOutParam(name)), S_OK);
  EXPECT_STREQ(name.CStr(), L"Log Window");
  EXPECT_EQ(view->TableData()->GetCellText(0, 0, nullptr), E_POINTER);
  EXPECT_EQ(view->TableData()->GetCellFlags(0, 0, nullptr), E_POINTER);
  EXPECT_EQ(view->TableData()->GetStoredRowCount(0, nullptr), E_POINTER);
}

TEST_F(LogWindowTest, WithoutAResultTableTheCellsAreEmptyAndThereAreNoRows) {
  Oxavent::OxaventTableViewData data(nullptr);
  // The object lives on the stack. This reference is held to the end, so an AddRef and Release
  // pair during a call cannot bring the count down to zero.
  data.AddRef();
  WYK::String text;
  EXPECT_EQ(data.GetCellText(0, MakePackedCell(1, 1), WYK::StringOutParam(text)), E_POINTER);
  int count = -1;
  EXPECT_EQ(data.GetColumnCount(0, &count), S_OK);
  EXPECT_EQ(count, 0);
  // Without a table not even the header row is counted, and the answer is 0 with success. The
  // variables start at -1 to show that the zero was really written.
  EXPECT_EQ(data.GetStoredRowCount(0, &count), S_OK);
  EXPECT_EQ(count, 0);
}

TEST_F(LogWindowTest, TheButtonKeepsItsScaledSizeAndTheTableFillsTheRest) {
  struct Case {
    UINT dpi;
    int bw, bh;
  };
  // The button grows with the DPI and fractions are dropped: at 144 DPI, 112 * 1.5 = 168 and 23 *
  // 1.5 = 34.5, which becomes 34. The margin of 8 stays the same at both settings, so the table
  // gets 400 - 34 - 16 = 350.
  for (const Case& c : {Case{96, 112, 23}, Case{144, 168, 34}}) {
    win32::testhooks::SetMonitorDpi(0, c.dpi, c.dpi);
    MakeView(600, 400);
    const RECT b = view->ButtonRect();
    EXPECT_EQ(Width(b), c.bw) << c.dpi;
    EXPECT_EQ(Height(b), c.bh) << c.dpi;
    EXPECT_EQ(b.left, 8);
    EXPECT_EQ(b.bottom, 400 - 8);
    RECT shown{};
    GetWindowRect(view->Button().GetHandle(), &shown);
    EXPECT_EQ(Width(shown), c.bw);
    EXPECT_EQ(Height(shown), c.bh);
    const RECT t = view->TableRect();
    EXPECT_EQ(Width(t), 600);
    EXPECT_EQ(Height(t), 400 - c.bh - 16);
    // Destroyed before the next pass, because the assignment in MakeView would otherwise construct
    // the new view while this one still exists, and destroying a view clears the document's log
    // window pointer.
    view.reset();
  }
}

TEST_F(LogWindowTest, MinimisedTheTableGetsAZeroRectangleAndRestoredItIsLaidOutAgain) {
  MakeView(600, 400);
  // The message carries a size of 0 by 0 but not the minimised code, so the view has to go by the
  // size. The usual subtraction would give a table height of 0 - 23 - 16 = -39.
  SendMessageW(view->GetHandle(), WM_SIZE, 0, MAKELPARAM(0, 0));
  EXPECT_EQ(Width(view->TableRect()), 0);
  EXPECT_EQ(Height(view->TableRect()), 0);
  SendMessageW(view->GetHandle(), WM_SIZE, 0, MAKELPARAM(500, 300));
  EXPECT_EQ(Width(view->TableRect()), 500);
  EXPECT_EQ(Height(view->TableRect()), 300 - 23 - 16);
}

TEST_F(LogWindowTest, TheSizeQueryFillsItsDataOnlyWhenThereIsSome) {
  MakeView();
  int size[2] = {0, 0};
  view->OnViewSizeQuery(NUXEventData{size});
  EXPECT_EQ(size[0], 200);
  EXPECT_EQ(size[1], 150);
  view->OnViewSizeQuery(NUXEventData{nullptr});  // nothing to write into
}

TEST_F(LogWindowTest, PaintingRecountsTheTableWithoutPaintingTheWindowAgain) {
  MakeView();
  EXPECT_EQ(view->Manager() != nullptr, true);
  Table()->AppendValue(ResultColumn::Time, 10);
  // UpdateWindow paints at once, before it returns. An update region left afterwards would mean
  // that the recount during painting had invalidated the window, and it would then go on painting
  // without end.
  InvalidateRect(view->GetHandle(), nullptr, TRUE);
  UpdateWindow(view->GetHandle());
  EXPECT_FALSE(GetUpdateRect(view->GetHandle(), nullptr, FALSE));
  auto* mgr = static_cast<TVF_TableViewMgr*>(view->Manager());
  auto* table = dynamic_cast<TVF_TableView*>(mgr->View());
  ASSERT_NE(table, nullptr);
  // The grid's count leaves out the header row, so the one appended time value gives 1.
  EXPECT_EQ(table->MainGrid()->RowCount(), 1);
  EXPECT_EQ(table->Options(), 120u);
  EXPECT_EQ(Doc()->LogWindow(), view.get());
  view.reset();
  EXPECT_EQ(Doc()->LogWindow(), nullptr);
}

}  // namespace
