// Editing a cell in place, as a user types, commits and cancels, and the
// grid's own horizontal scroll bar.
#include <gtest/gtest.h>

#include <string>

#include "GridFakes.h"
#include "platform/win32/controls.h"
#include "platform/win32/input.h"
#include "platform/win32/testhooks/clock_hooks.h"
#include "platform/win32/testhooks/input_hooks.h"
#include "tableview/GridEditors.h"
#include "tableview/GridScrollBars.h"

using namespace TVF_Grid;
using gridtest::GridOverTable;
using gridtest::Table;
namespace th = win32::testhooks;

namespace {

auto FreeText = [](gridtest::RecordingGrid& grid) { grid.freeTextEditing = true; };

std::wstring WindowText(HWND w) {
  wchar_t buffer[1024] = {};
  GetWindowTextW(w, buffer, 1024);
  return buffer;
}

// Row and column count from 0 here, as in the pane, so (1, 1) is the cell that the grid and the
// table call row 2, column 2.
void ClickCell(GridOverTable& g, int row, int column) {
  POINT p = g.CellPoint(row, column);
  th::ClickAt(g.Pane().GetHandle(), p.x, p.y);
}

}  // namespace

TEST(GridEditing, TypingStartsTheEditorWithTheKey) {
  struct Case {
    UINT key;
    std::wstring text;
  };
  // The key that opens the editor must also arrive in it as the first character, replacing the
  // cell's text. Without Shift, the A key types a small a.
  for (const Case& c : {Case{'A', L"a"}, Case{VK_SUBTRACT, L"-"}, Case{VK_NUMPAD0 + 7, L"7"}, Case{VK_DECIMAL, L"."}}) {
    GridOverTable g(420, 200, nullptr, FreeText);
    ClickCell(g, 1, 1);
    th::PressKey(c.key);
    ASSERT_TRUE(g.Pane().IsEditing()) << c.key;
    EXPECT_EQ(WindowText(g.Pane().EditorWindow()), c.text);
    EXPECT_EQ(GetFocus(), g.Pane().EditorWindow());
    RECT cell{}, editor{};
    g.Pane().GetCellRect(1, 1, &cell);
    GetWindowRect(g.Pane().EditorWindow(), &editor);
    // The editor's rectangle is in screen coordinates and the cell's in the pane's, so it is
    // mapped before their corners are compared.
    MapWindowPoints(nullptr, g.Pane().GetHandle(), reinterpret_cast<POINT*>(&editor), 2);
    EXPECT_EQ(editor.left, cell.left);
    EXPECT_EQ(editor.top, cell.top);
  }
}

TEST(GridEditing, ShiftAloneStartsNoEditSoShiftArrowsExtend) {
  GridOverTable g(420, 200, nullptr, FreeText);
  ClickCell(g, 1, 0);
  th::KeyDown(VK_SHIFT);
  th::PressKey(VK_RIGHT);
  th::KeyUp(VK_SHIFT);
  EXPECT_FALSE(g.Pane().IsEditing());
  // Ends are exclusive: this is row 2, columns 1 and 2. The click chose column 1 and Shift+Right
  // added column 2.
  EXPECT_EQ(g.grid->Selection().Range(), (GridRange{{2, 1}, {3, 1}, {1, 1}, {3, 1}}));
}

TEST(GridEditing, EnterTabAndFocusLossCommitEscapeKeepsTheOldText) {
  struct Case {
    const char* how;
    std::wstring reported;
  };
  // Escape still reports to the table once, with the old text, so a cancelled edit isn't silent.
  // In the other cases the key opens the editor with a and the typed bc completes it.
  for (const Case& c : {Case{"enter", L"abc"}, Case{"tab", L"abc"}, Case{"focus", L"abc"}, Case{"escape", L"r2c2"}}) {
    GridOverTable g(420, 200, nullptr, FreeText);
    ClickCell(g, 1, 1);  // row 2, column 2
    th::PressKey('A');
    th::TypeText(L"bc");
    const std::string how = c.how;
    if (how == "enter") th::PressKey(VK_RETURN);
    if (how == "tab") th::PressKey(VK_TAB);
    if (how == "escape") th::PressKey(VK_ESCAPE);
    if (how == "focus") ClickCell(g, 4, 0);
    EXPECT_FALSE(g.Pane().IsEditing()) << how;
    // One report per edit, even though closing the editor by a key also takes the focus away from
    // it.
    ASSERT_EQ(g.table.setTexts.size(), 1u) << how;
    EXPECT_EQ(g.table.setTexts[0].first, MakePackedCell(2, 2)) << how;
    EXPECT_EQ(g.table.setTexts[0].second, c.reported) << how;
    EXPECT_EQ(GetFocus(), g.Pane().GetHandle()) << how;
  }
}

TEST(GridEditing, EditedTextIsCutAt512Characters) {
  GridOverTable g(420, 200, nullptr, FreeText);
  ClickCell(g, 1, 1);
  th::PressKey('A');
  ASSERT_TRUE(g.Pane().IsEditing());
  const std::wstring longText(600, L'x');
  // An edit control's length limit holds for typing, not for text set by the program, so all 600
  // characters can get in and the cut to 512 has to come later, before the table is told.
  SetWindowTextW(g.Pane().EditorWindow(), longText.c_str());
  th::PressKey(VK_RETURN);
  ASSERT_EQ(g.table.setTexts.size(), 1u);
  EXPECT_EQ(g.table.setTexts[0].second, std::wstring(512, L'x'));
}

TEST(GridEditing, DoubleClickOpensTheEditorOnlyWithFreeText) {
  for (bool freeText : {false, true}) {
    GridOverTable g(420, 200, nullptr, [&](gridtest::RecordingGrid& grid) { grid.freeTextEditing = freeText; });
    POINT p = g.CellPoint(2, 1);
    th::DoubleClickAt(g.Pane().GetHandle(), p.x, p.y);
    EXPECT_EQ(g.Pane().IsEditing(), freeText);
    if (freeText) {
      // Unlike a typed key, a double click keeps the text: pane cell (2, 1) is row 3, column 2.
      EXPECT_EQ(WindowText(g.Pane().EditorWindow()), L"r3c2");
    }
  }
}

TEST(GridEditing, AChoiceCellOpensTheListAtOnce) {
  struct Case {
    int position;  // chosen list position, -1 none
    UINT key;
    std::wstring reported;
  };
  const Case cases[] = {
      {1, VK_RETURN, L"7"},   // keys are the channel indices, not list positions
      {1, VK_ESCAPE, L"3"},   // cancelled: the old value
      {-1, VK_RETURN, L"3"},  // nothing chosen stores nothing
  };
  for (const Case& c : cases) {
    GridOverTable g(420, 200, [](Table& t) {
      t.texts[{2, 1}] = L"3";
      t.flags[{2, 1}] = 0x8 | 0x2;
    });
    // List positions 0, 1 and 2 stand for keys 3, 7 and 9. Choosing position 1 therefore stores 7,
    // and the cell's 3 shows as position 0.
    g.grid->channelTitles = {{3, WYK::String(L"Flow")}, {7, WYK::String(L"O2")}, {9, WYK::String(L"CO2")}};
    ClickCell(g, 1, 0);
    ASSERT_TRUE(g.Pane().IsEditing());
    HWND combo = g.Pane().EditorWindow();
    ASSERT_TRUE(g.Pane().Editor()->IsComboBox());
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0) << "the cell's key 3 is at position 0";
    // CB_SETCURSEL doesn't notify the parent, so the choice must be read from the list when the
    // edit ends. Position -1 clears the choice, and the old value 3 is reported.
    SendMessageW(combo, CB_SETCURSEL, WPARAM(c.position), 0);
    th::PressKey(c.key);
    EXPECT_FALSE(g.Pane().IsEditing());
    ASSERT_EQ(g.table.setTexts.size(), 1u);
    EXPECT_EQ(g.table.setTexts[0].second, c.reported);
  }
}

TEST(GridEditing, AnEditorThatEndsItselfIsNotUsedAfterwards) {
  GridOverTable g(420, 200, nullptr, FreeText);
  // Ending one edit by opening the next (a double click in the editor) and then
  // by the keyboard: every handler returns before its objects go.
  ClickCell(g, 1, 1);
  th::PressKey('A');
  HWND first = g.Pane().EditorWindow();
  RECT r{};
  GetClientRect(first, &r);
  th::DoubleClickAt(first, 2, 2);
  EXPECT_TRUE(g.Pane().IsEditing());
  th::PressKey(VK_RETURN);
  EXPECT_FALSE(g.Pane().IsEditing());
  EXPECT_FALSE(IsWindow(first));
  // The double click ended the first edit and Enter the second; each reported once.
  EXPECT_EQ(g.table.setTexts.size(), 2u);
}

TEST(GridScrollBars, LineRightStopsWhenTheLastColumnShowsPageRightStillMoves) {
  GridOverTable g(330, 150, [](Table& t) { t.columns = 6; });
  ASSERT_TRUE(g.grid->HBarShown());
  HWND grid = g.grid->GetHandle(), bar = g.grid->HBar().GetHandle();
  // Six stored columns are five data columns, so ten steps are more than enough to reach the stop
  // at the last first column.
  for (int i = 0; i < 10; ++i) SendMessageW(grid, WM_HSCROLL, SB_LINERIGHT, LPARAM(bar));
  const int last = g.Pane().FirstColumn();
  EXPECT_EQ(last, g.Pane().LastFirstColumn());
  g.grid->ScrollToColumn({1, 1});
  SendMessageW(grid, WM_HSCROLL, SB_RIGHT, LPARAM(bar));
  EXPECT_EQ(g.Pane().FirstColumn(), g.Pane().LastFirstColumn());
  SendMessageW(grid, WM_HSCROLL, SB_LEFT, LPARAM(bar));
  EXPECT_EQ(g.Pane().FirstColumn(), 0);
  // From the left end, one page moves a single column, from index 0 to 1.
  SendMessageW(grid, WM_HSCROLL, SB_PAGERIGHT, LPARAM(bar));
  EXPECT_EQ(g.Pane().FirstColumn(), 1);
}
