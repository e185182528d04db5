// The table view window over the small test table: options, layout, column
// moves and refreshes, message routing, the printouts Print chooses, the
// copied text, the CSV file and the data-pad export.
#include "tableview/TVF_TableView.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/StringOutParam.h"
#include "framework/CppEventHandler.h"
#include "host/services/HostDocument.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/input.h"
#include "platform/win32/msgqueue.h"
#include "platform/win32/testhooks/clipboard_hooks.h"
#include "platform/win32/testhooks/gdi_hooks.h"
#include "platform/win32/testhooks/input_hooks.h"
#include "platform/win32/testhooks/responder.h"
#include "tableview/GridPane.h"
#include "tableview/TVF_TableViewMgr.h"
#include "framework/FrameworkAccess.h"
#include "framework/FrameworkIds.h"
#include "host/framework/progress.h"
#include "host/services/HostMessage.h"
#include "platform/win32/commdlg.h"
#include "tests/support/temp_folder.h"
#include "tests/tableview/GridFakes.h"

namespace {

using gridtest::Table;

// The client's window: a frame with a message handler of its own.
class ClientWindow : public OWL::TWindow, public NUXCppEventHandler {
 public:
  // WS_POPUP gives a window without a border, so its client area is exactly w by h and the tests
  // can compare grid sizes with the numbers they passed in.
  ClientWindow(int w, int h) : OWL::TWindow(static_cast<OWL::TWindow*>(nullptr), L"client") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.W = w;
    Attr.H = h;
  }
  ReleaseInterfacePtr<IMessageHandler> Handler() {
    ReleaseInterfacePtr<IMessageHandler> h;
    GetProxy()->AsObserver()->QueryInterface(uuidof<IMessageHandler>(), reinterpret_cast<void**>(h.Out()));
    return h;
  }
};

// Builds the window stack in the order it depends on: table, client window, document and handler
// first, then the manager that is given them, then the view that the manager made. The table and
// client are members, so they are still alive while the destructor's body takes the manager down.
struct TableViewFixture {
  Table table;
  ClientWindow client;
  host::HostDocument* document = host::HostDocument::Create();
  ReleaseInterfacePtr<IMessageHandler> handler;
  TVF_TableViewMgr* manager = new TVF_TableViewMgr(&TVF_TableView::Make);
  TVF_TableView* view = nullptr;

  // Both counts include the headers: 11 stored rows are a header row and 10 data rows, and 4
  // columns are the leading column and 3 data columns. The grids' own RowCount and ColumnCount
  // leave the header row and leading column out.
  explicit TableViewFixture(UINT options = 120, int w = 600, int h = 400, int columns = 4, int rows = 11)
      : client(w, h) {
    table.columns = columns;
    table.storedRows = rows;
    document->SetMessageOwner(static_cast<ITarvikDocument*>(document));
    client.Create();
    handler = client.Handler();
    EXPECT_EQ(manager->Create(options, client.GetHandle(), static_cast<IDocument*>(document), handler.Get(), &table,
                              &table, nullptr, nullptr),
              S_OK);
    view = dynamic_cast<TVF_TableView*>(manager->View());
    view->Create();
    manager->SetBounds(0, 0, 0, w, h, 60, 100, 100);
    // The view now exists and has its bounds; this call makes the grids take up the table's
    // present column count. A test that changes table.columns later has to call it again.
    manager->ColumnCountChanged(0);
  }
  // The manager goes first, while the client, document and table it was given still exist. The
  // document's message owner is the document itself, so that link is cleared before the reference
  // is given up. The clipboard and responder hooks hold state outside the fixture and are reset
  // for the next test.
  ~TableViewFixture() {
    manager->Destroy();
    manager->Release();
    handler.Release();
    document->SetMessageOwner(nullptr);
    document->Release();
    win32::testhooks::ResetClipboard();
    win32::testhooks::ResetResponder();
  }
  RECT WindowRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
  }
  // Selects grid rows first to end (exclusive) across every column.
  void SelectRows(TVF_Grid::EventGridControl& grid, int first, int end) {
    // Both pairs are half-open, so the last column is given as 1 + ColumnCount(). With 3 grid
    // columns, rows 3 to 5 select rows 3 and 4 and columns 1 to 3; the leading column 0 stays
    // outside the selection.
    grid.Selection().Set({{first, 1}, {end, 1}, {1, 1}, {1 + grid.ColumnCount(), 1}});
  }
  std::wstring Copied() {
    // Emptied first, so that a copy that places nothing cannot pass with the text of an earlier
    // one.
    win32::testhooks::ResetClipboard();
    EXPECT_TRUE(view->OnCopy());
    return win32::testhooks::ClipboardText();
  }
};

// 120 is 8 + 16 + 32 + 64. It holds the row mode and movable column bits but neither
// kTableShowSecondGrid nor kTablePrintWholeTable, which is why other tests add those two with |
// and take the first two away with & ~.
TEST(TVF_TableView, Options120HideTheSecondGridAndExportTheLeadingColumnAndHeader) {
  TableViewFixture f(120);
  EXPECT_FALSE(f.view->ShowSecondGrid());
  EXPECT_TRUE(f.view->ExportLeadingColumn());
  EXPECT_TRUE(f.view->ExportHeader());
  EXPECT_FALSE(f.view->PrintWholeTable());
  for (TVF_Grid::EventGridControl* g : {f.view->MainGrid(), f.view->SecondGrid()}) {
    EXPECT_TRUE(g->rowMode);
    EXPECT_TRUE(g->columnsMovable);
    EXPECT_FALSE(g->freeTextEditing);
  }
  EXPECT_FALSE(IsWindowVisible(f.view->SecondGrid()->GetHandle()));
  const RECT main = f.WindowRect(f.view->MainGrid()->GetHandle());
  EXPECT_EQ(main.right - main.left, 600);
  EXPECT_EQ(main.bottom - main.top, 400);
  EXPECT_TRUE(f.view->MainGrid()->hBarAllowed);
}

TEST(TVF_TableView, TheSecondGridTakesAStripBelowAndTurningItOffClearsItsSelection) {
  TableViewFixture f(120 | kTableShowSecondGrid, 600, 400, 4, 3);
  auto* second = f.view->SecondGrid();
  f.view->Layout();  // with the rows the second grid now holds
  const int font = f.view->MainGrid()->GridFontObj().Height();
  // The strip is sized from the second grid's rows and a fixed 32, and the main grid gets what is
  // left. With a font 16 high and three rows counted together with the base, that is 16 * 3 + 32 =
  // 80, leaving 320 of the 400 for the main grid.
  const int strip = font * (second->RowBase() + second->RowCount()) + 32;
  EXPECT_EQ(f.WindowRect(f.view->MainGrid()->GetHandle()).bottom -
                f.WindowRect(f.view->MainGrid()->GetHandle()).top,
            400 - strip);
  EXPECT_EQ(f.WindowRect(second->GetHandle()).bottom - f.WindowRect(second->GetHandle()).top, strip);
  EXPECT_FALSE(f.view->MainGrid()->hBarAllowed);
  EXPECT_EQ(f.view->MainGrid()->Pane().RowHeight(), font + 1);

  // The selection is made and asserted valid first; otherwise the check after the option change
  // would also pass on a grid that never had one.
  f.SelectRows(*second, 1, 2);
  ASSERT_TRUE(second->Selection().Range().IsValid());
  // SetOptions does the new layout itself: without a call to Layout here, the main grid has the
  // full 400 again.
  f.manager->SetOptions(120);
  EXPECT_FALSE(second->Selection().Range().IsValid());
  EXPECT_EQ(f.WindowRect(f.view->MainGrid()->GetHandle()).bottom -
                f.WindowRect(f.view->MainGrid()->GetHandle()).top,
            400);
}

// The fixed 32 of the strip alone is more than the 20 pixels of this window. The strip is
// therefore cut to the window's height, and the main grid gets 0 where a plain subtraction would
// give a negative height.
TEST(TVF_TableView, ASmallWindowGivesNoGridANegativeHeight) {
  TableViewFixture f(120 | kTableShowSecondGrid, 300, 20, 4, 30);
  const RECT main = f.WindowRect(f.view->MainGrid()->GetHandle());
  const RECT second = f.WindowRect(f.view->SecondGrid()->GetHandle());
  EXPECT_EQ(main.bottom - main.top, 0);
  EXPECT_EQ(second.bottom - second.top, 20);
}

TEST(TVF_TableView, ColumnMovesReachTheManagerOnlyWithMovableColumns) {
  for (UINT options : {120u, 120u & ~kTableMovableColumns}) {
    TableViewFixture f(options, 600, 300, 8);
    f.view->OnGridColumnMoved(1, 3);
    // Moving column 1 to place 3 shifts columns 2 and 3 one place forward: 0 1 2 3 becomes 0 2 3
    // 1. Entry 0, the leading column, keeps its place, and so do the columns after the target.
    const std::vector<std::uint32_t> moved{0, 2, 3, 1, 4, 5, 6, 7}, unchanged{0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(f.manager->ColumnMap(), (options & kTableMovableColumns) ? moved : unchanged) << options;
  }
}

TEST(TVF_TableView, AClientThatLosesColumnsIsShownFromItsFirstColumn) {
  TableViewFixture f(120, 300, 200, 8);
  // Eight columns do not fit in 300 pixels, so this really scrolls. The assertion after it
  // matters, because a grid still at its first column would pass the later check without any
  // reset.
  f.view->MainGrid()->ScrollToColumn({6, 1});
  ASSERT_GT(f.view->MainGrid()->Pane().FirstColumn(), 0);
  f.table.columns = 5;
  EXPECT_EQ(f.manager->ColumnCountChanged(0), S_OK);
  EXPECT_EQ(f.view->MainGrid()->Pane().FirstColumn(), 0);
  EXPECT_EQ(f.view->MainColumnCount(), 5);
  EXPECT_EQ(f.view->MainGrid()->ColumnCount(), 4);
}

TEST(TVF_TableView, TheWheelScrollsByNotchesAndNotAboveTheTop) {
  TableViewFixture f(120, 300, 120, 4, 60);
  // One wheel notch is a delta of 120, and a positive delta scrolls up. At the top it changes
  // nothing, while -240 is two notches down and moves the top row from 0 to 2, one row a notch.
  f.view->EvMouseWheel(0, 120);
  EXPECT_EQ(f.view->MainGrid()->TopRow(), 0);
  f.view->EvMouseWheel(0, -240);
  EXPECT_EQ(f.view->MainGrid()->TopRow(), 2);
}

// Empties the message queue without waiting. Windows updates a thread's key state as the thread
// takes key messages from its queue, so a simulated key press has to be pumped before code that
// asks for the state can see it.
void Pump() {
  MSG m{};
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

// The return value of PreProcessMsg tells whether the view used the message up. Plain navigation
// keys are used up; characters and Ctrl combinations must come back false so that they can still
// reach the accelerators and other handlers.
TEST(TVF_TableView, KeysGoToTheGridButCtrlAndCharactersPassOn) {
  TableViewFixture f(120);
  MSG c{f.view->GetHandle(), WM_CHAR, 'c', 0, 0, {}};
  EXPECT_FALSE(f.view->PreProcessMsg(c));
  MSG down{f.view->GetHandle(), WM_KEYDOWN, VK_DOWN, 1, 0, {}};
  EXPECT_TRUE(f.view->PreProcessMsg(down));
  win32::testhooks::KeyDown(VK_CONTROL);
  Pump();
  MSG ctrlC{f.view->GetHandle(), WM_KEYDOWN, 'C', 1, 0, {}};
  EXPECT_FALSE(f.view->PreProcessMsg(ctrlC));
  win32::testhooks::KeyUp(VK_CONTROL);
  Pump();
  // The fixture's destructor resets the clipboard and responder hooks but not the input hooks, so
  // this test clears its own key state.
  win32::testhooks::ResetInput();
}

TEST(TVF_TableView, TheClientsCopyMessageReachesTheTableViewUntilItIsTornDown) {
  TableViewFixture f(120);
  ReleaseInterfacePtr<IMessageHandler> handler = f.client.Handler();
  // Sends a fresh copy message through the client's handler and returns its answer: 1 when the
  // table view took it, 0 when nobody did. Attach takes over the reference that Create returns, so
  // the message is freed when the lambda ends.
  auto send = [&] {
    ReleaseInterfacePtr<host::HostMessage> m;
    m.Attach(host::HostMessage::Create(kTableCopyMsg));
    return handler->HandleMessage(m.Get());
  };
  win32::testhooks::ResetClipboard();
  EXPECT_EQ(send(), 1);
  EXPECT_FALSE(win32::testhooks::ClipboardText().empty());
  f.view->Teardown();
  f.view->Teardown();  // twice is harmless
  // Cleared again after the first, successful copy, so that an empty clipboard at the end proves
  // the torn-down view copied nothing.
  win32::testhooks::ResetClipboard();
  EXPECT_EQ(send(), 0);
  EXPECT_TRUE(win32::testhooks::ClipboardText().empty());
}

// A selection narrows the printout to the grids that have one; with no selection, or with
// kTablePrintWholeTable set, each shown grid becomes a job of its own. In the case where only the
// second grid is selected, the first and only job is the second grid's.
TEST(TVF_TableView, PrintChoosesTheSelectedGridsOrEveryShownGrid) {
  struct Case {
    UINT options;
    bool mainSelected, secondSelected;
    std::size_t jobs;
    int mainPages;  // pages of the first job
  };
  // The main grid holds 200 rows (several pages); a selection of two rows fits one page.
  const Case cases[] = {
      {120, false, false, 1, 0},
      {120 | kTableShowSecondGrid, false, false, 2, 0},
      {120 | kTableShowSecondGrid, true, false, 1, 1},
      {120 | kTableShowSecondGrid, false, true, 1, 1},
      {120 | kTableShowSecondGrid, true, true, 2, 1},
      {120 | kTableShowSecondGrid | kTablePrintWholeTable, true, true, 2, 0},
  };
  for (const Case& c : cases) {
    TableViewFixture f(c.options, 600, 400, 4, 201);
    if (c.mainSelected) f.SelectRows(*f.view->MainGrid(), 3, 5);
    if (c.secondSelected) f.SelectRows(*f.view->SecondGrid(), 3, 5);
    EXPECT_TRUE(f.view->OnPrint());
    const auto& jobs = f.document->Printer().Jobs();
    ASSERT_EQ(jobs.size(), c.jobs) << c.options << c.mainSelected << c.secondSelected;
    // A 0 in the case table stands for a whole grid, whose page count depends on the page and
    // font; it is only required to be more than one.
    if (c.mainPages)
      EXPECT_EQ(jobs[0].pagesPrinted, c.mainPages);
    else
      EXPECT_GT(jobs[0].pagesPrinted, 1);
    for (const auto& j : jobs) EXPECT_EQ(j.kind, 3);
    // The live grid keeps its rows and highlight.
    EXPECT_FALSE(f.view->MainGrid()->printing);
    EXPECT_FALSE(f.view->MainGrid()->noHighlight);
    EXPECT_EQ(f.view->MainGrid()->RowCount(), 200);
  }
}

TEST(TVF_TableView, TheCopiedTextIsTheModulesTabSeparatedText) {
  {
    // The header line starts with a tab because the corner cell above the leading column is empty.
    // Fields are separated by tabs, and each row, the last included, ends with CR LF.
    TableViewFixture f(120, 600, 400, 3, 3);
    EXPECT_EQ(f.Copied(), L"\tTime (s)\tVO2 (L/min)\r\n1\tr1c1\tr1c2\r\n2\tr2c1\tr2c2\r\n");
  }
  {  // no header row, no leading column
    TableViewFixture f(kTableRowMode, 600, 400, 3, 3);
    EXPECT_EQ(f.Copied(), L"r1c1\tr1c2\r\nr2c1\tr2c2\r\n");
  }
  {  // row mode takes whole rows; hidden, negative-flag and choice cells
    TableViewFixture f(120, 600, 400, 3, 6);
    // The sign bit hides the cell's text, but the field stays: row 3 is copied as its number, an
    // empty field and r3c2. The cast is needed because 0x80000000 as a literal is unsigned and
    // does not fit an int.
    f.table.flags[{3, 1}] = int(0x80000000);
    f.table.texts[{4, 1}] = L"1";
    f.table.flags[{4, 1}] = TVF_Grid::kCellChoice;
    f.table.texts[{4, 2}] = L"x";
    f.table.flags[{4, 2}] = TVF_Grid::kCellChoice;
    f.SelectRows(*f.view->MainGrid(), 3, 5);
    // Only column 2 of rows 3 and 4 is selected, yet row mode widens the copy to the full rows
    // with the leading column and header. The choice cells of row 4 come out empty whatever their
    // text, here "1" and "x".
    f.view->MainGrid()->Selection().Set({{3, 1}, {5, 1}, {2, 1}, {3, 1}});
    EXPECT_EQ(f.Copied(), L"\tTime (s)\tVO2 (L/min)\r\n3\t\tr3c2\r\n4\t\t\r\n");
  }
  {  // without row mode a selection gives exactly its columns
    TableViewFixture f(120 & ~kTableRowMode, 600, 400, 4, 6);
    // Rows 2 and 3, columns 2 and 3. The leading column is left out although the options ask for
    // it, while the header line remains, cut to the two selected columns.
    f.view->MainGrid()->Selection().Set({{2, 1}, {4, 1}, {2, 1}, {4, 1}});
    EXPECT_EQ(f.Copied(), L"VO2 (L/min)\tRER\r\nr2c2\tr2c3\r\nr3c2\tr3c3\r\n");
  }
  {  // the header cell's text only with flag 0x10
    TableViewFixture f(120, 600, 400, 3, 2);
    // Without the flag the header's field is empty but its tab remains, so the columns below still
    // line up.
    f.table.flags[{0, 2}] = 0;
    EXPECT_EQ(f.Copied(), L"\tTime (s)\t\r\n1\tr1c1\tr1c2\r\n");
  }
}

TEST(TVF_TableView, ABusyClipboardIsReportedAndNothingIsPlaced) {
  TableViewFixture f(120);
  HWND other = f.client.GetHandle();
  ASSERT_TRUE(OpenClipboard(other));
  // OnCopy returns true although nothing was copied: the command counts as handled, and the user
  // learns of the failure from the message box.
  EXPECT_TRUE(f.view->OnCopy());
  CloseClipboard();
  const auto boxes = win32::testhooks::MessageBoxCalls();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Unable to copy to clipboard at present");
  EXPECT_EQ(boxes[0].caption, L"Error");
  EXPECT_TRUE(win32::testhooks::ClipboardText().empty());
}

// A CSV reader as a spreadsheet reads the file: fields by RFC 4180.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text, char separator) {
  // Starts with one row holding one empty field, so rows.back().back() is valid from the first
  // character on.
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one quote character, and the index skips the
      // second of the pair. The text "a, ""b""" is read as a, "b" with the comma kept, since
      // separators and line breaks count as text until the closing quote.
      if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        rows.back().back() += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        rows.back().back() += ch;
      }
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == separator) {
      rows.back().emplace_back();
    } else if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      rows.emplace_back(1);
      ++i;
    } else {
      rows.back().back() += ch;
    }
  }
  // The CR LF after the last row has already opened another row with one empty field; it is
  // dropped so that the row count equals the number of written lines.
  if (rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
  return rows;
}

TEST(TVF_TableView, CsvIsUtf8WithQuotedFieldsReadBackAsWritten) {
  TableViewFixture f(120, 600, 400, 3, 3);
  f.table.texts[{0, 1}] = L"T (\u00B0C)";
  f.table.texts[{1, 2}] = L"a, \"b\"";
  f.table.texts[{2, 2}] = L"two\nlines";
  oxtest::TempFolder folder;
  const std::string path = (folder / "table.csv").string();
  WYK::String p(std::wstring(path.begin(), path.end()));
  ASSERT_EQ(f.manager->ExportCsv(p.Rep()), S_OK);
  const std::string bytes = oxtest::ReadFile(path);
  ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  // CR CR LF would appear if text that already has CR LF line ends went through a text-mode
  // stream, which puts a CR before each LF.
  EXPECT_EQ(bytes.find("\r\r\n"), std::string::npos);
  const auto rows = ReadCsv(bytes.substr(3), ',');
  ASSERT_EQ(rows.size(), 3u);
  // The literal is split after \xB0 because a hex escape takes in all the hex digits that follow,
  // and the C would become part of it. The bytes C2 B0 are the UTF-8 form of the degree sign.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"", "T (\xC2\xB0" "C)", "VO2 (L/min)"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "r1c1", "a, \"b\""}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"2", "r2c1", "two\nlines"}));
}

TEST(TVF_TableView, ACancelledSaveDialogOrAnUnwritablePathFails) {
  TableViewFixture f(120);
  // A null path makes the manager ask for one. No answer is queued here, so the dialog counts as
  // cancelled: the export fails with E_FAIL but shows no message, since the user chose to stop.
  EXPECT_EQ(f.manager->ExportCsv(nullptr), E_FAIL);
  const auto calls = win32::testhooks::SaveFileCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].title, L"Export to CSV file");
  EXPECT_EQ(calls[0].filter, L"CSV (Comma delimited) (*.csv)|*.csv|");
  EXPECT_EQ(calls[0].defaultExtension, L"csv");
  EXPECT_TRUE(calls[0].flags & OFN_NOCHANGEDIR);
  EXPECT_TRUE(win32::testhooks::MessageBoxCalls().empty());

  oxtest::TempFolder folder;
  const std::string dir = (folder / "missing" / "t.csv").string();
  WYK::String p(std::wstring(dir.begin(), dir.end()));
  EXPECT_EQ(f.manager->ExportCsv(p.Rep()), E_FAIL);
  // The count covers the whole test, so the single box belongs to the unwritable path, whose
  // folder "missing" is not created.
  EXPECT_EQ(win32::testhooks::MessageBoxCalls().size(), 1u);

  // The dialog's answer is used, with the default extension.
  const std::string chosen = (folder / "chosen").string();
  win32::testhooks::QueueSaveFileAnswer(std::wstring(chosen.begin(), chosen.end()));
  EXPECT_EQ(f.manager->ExportCsv(nullptr), S_OK);
  EXPECT_FALSE(oxtest::ReadFile(chosen + ".csv").empty());
}

TEST(TVF_TableView, TheDataPadExportStartsAtTheSecondOfTwoEmptyRows) {
  struct Case {
    int filledRows;   // rows 0 .. filledRows-1 hold data
    int farColumn;    // a column beyond 26 holding data in row filledRows (-1: none)
    int expectedStart;
  };
  // Rows are searched for two empty ones in succession, and the table starts at the second, which
  // leaves a blank row after older data. An empty pad has rows 0 and 1 free and gives 1; ten
  // filled rows give 11. Data in column 30 of row 10 makes rows 11 and 12 the first free pair, so
  // the start is 12; a search of only the first 26 columns would miss it.
  const Case cases[] = {{0, -1, 1}, {10, -1, 11}, {10, 30, 12}};
  for (const Case& c : cases) {
    TableViewFixture f(120, 600, 400, 40, 3);
    auto& pad = f.document->Pad();
    for (int r = 0; r < c.filledRows; ++r) pad.SetCell(r, 0, L"data");
    if (c.farColumn >= 0) pad.SetCell(c.filledRows, c.farColumn, L"far");
    EXPECT_EQ(f.manager->ExportToDataPad(0, 0, 0), S_OK);
    EXPECT_EQ(pad.Cell(c.expectedStart, 1), L"Time (s)") << c.filledRows << " " << c.farColumn;
    EXPECT_EQ(pad.Cell(c.expectedStart + 1, 0), L"1");
    EXPECT_EQ(pad.Cell(c.expectedStart + 2, 1), L"r2c1");
    if (c.farColumn >= 0) {
      EXPECT_EQ(pad.Cell(c.filledRows, c.farColumn), L"far");
    }
  }
}

TEST(TVF_TableView, WithoutADataPadTheUserIsToldAndTheAnswerIsSFalse) {
  TableViewFixture f(120);
  f.document->SetDataPadOffered(false);
  // S_FALSE is still a success code, so a caller that tests with SUCCEEDED sees no error; only a
  // comparison with S_OK shows that nothing was exported.
  EXPECT_EQ(f.manager->ExportToDataPad(0, 0, 0), S_FALSE);
  EXPECT_EQ(win32::testhooks::MessageBoxCalls().size(), 1u);
}

}  // namespace

namespace {

TEST(TVF_TableView, ACancelledCopyPlacesTheRowsGatheredSoFar) {
  TableViewFixture f(120, 600, 400, 2, 11);
  ReleaseInterfacePtr<IHostProgressLog> log;
  ASSERT_NE(WYKCOM::GetClassObjectRegistry(), nullptr);
  WYKCOM::GetClassObjectRegistry()->GetService(HostIdClass<&kHostFrameworkServices, kProgressFactoryNumber>::Get(),
                                               uuidof<IHostProgressLog>(), reinterpret_cast<void**>(log.Out()));
  ASSERT_TRUE(log);
  log->Reset();
  // The copy stops at the first percentage that reaches 50. With 11 stored rows, row 5 gives 500 /
  // 11 = 45 and the copy goes on; row 6 gives 600 / 11 = 54 and ends it, with row 6 already in the
  // text.
  log->CancelAt(50);
  // After row 6 of the 11 stored rows the percentage reaches 54: the copy stops there.
  const std::wstring text = f.Copied();
  // Read before the Reset below, which puts the log back to its starting state for later tests.
  const int prepares = log->CopyPrepareCount();
  log->Reset();
  EXPECT_EQ(text, L"\tTime (s)\r\n1\tr1c1\r\n2\tr2c1\r\n3\tr3c1\r\n4\tr4c1\r\n5\tr5c1\r\n6\tr6c1\r\n");
  EXPECT_EQ(prepares, 1);  // the host was readied for the copy
}

}  // namespace
