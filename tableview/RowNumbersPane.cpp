/*
 * Draws the row labels beside the cells and lets the user select whole rows with the mouse.
 * Pointer positions become row numbers through the pane's scroll offset and row height, and
 * RowCell wraps them for the grid's shared selection, which receives Click, DragTo and ButtonUp.
 * DragTo also serves drags that start in the title bar; near the top or bottom it arms a timer,
 * and EvTimer then scrolls to the row stored in dragTarget_. Painting reports back to the grid
 * when a label needs more width.
 */
#include "tableview/RowNumbersPane.h"

#include <algorithm>
#include <sstream>

#include "platform/win32/input.h"
#include "platform/win32/menu.h"
#include "platform/win32/paint.h"
#include "platform/win32/sysparams.h"
#include "platform/win32/timer.h"
#include "tableview/GridControl.h"
#include "tableview/GridFont.h"
#include "tableview/GridPane.h"
#include "tableview/GridSelection.h"

namespace TVF_Grid {
namespace {

// C++ division rounds toward zero, which would put points just above the first row into row 0.
// FloorDiv(-5, 20) gives quotient 0 with remainder -5, so it returns -1. b must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

RowNumbersPane::RowNumbersPane(GridControl& grid, OWL::TModule* module)
    : OWL::TWindow(&grid, L"", module), grid_(grid) {
  Attr.Style = WS_CHILD | WS_VISIBLE;
}

// Positions above the rows give row 0, but nothing here limits the result to the row count;
// callers check OutsideRows or take the minimum with n - 1. With row height 20 and scroll 40, y =
// 25 is row 3.
int RowNumbersPane::RowAt(int y) const {
  const GridPane& pane = grid_.Pane();
  std::int64_t i = FloorDiv(std::int64_t(y) + pane.ScrollY(), pane.RowHeight());
  return int(std::clamp<std::int64_t>(i, 0, INT32_MAX));
}

// Tests only the area below the last row, in 64 bits so that a long table does not overflow. Ten
// rows of 20 scrolled by 40 end at y = 160.
bool RowNumbersPane::OutsideRows(int y) const {
  const GridPane& pane = grid_.Pane();
  return std::int64_t(y) >= std::int64_t(pane.RowHeight()) * pane.RowCount() - pane.ScrollY();
}

// A row label belongs to the column just before the first one, ColumnBase() - 1, as a column
// header belongs to the row before the first.
GridCell RowNumbersPane::RowCell(int i) const {
  const int rb = grid_.RowBase(), cb = grid_.ColumnBase();
  return GridCell{{rb + i, rb}, {cb - 1, cb}};
}

void RowNumbersPane::EvLButtonDown(int y) {
  if (OutsideRows(y)) {
    grid_.Selection().Clear();
    return;
  }
  grid_.Selection().Click(RowCell(RowAt(y)), CurrentModifierFlags());
  if (grid_.Pane().GetHandle()) SetFocus(grid_.Pane().GetHandle());
  SetCapture(GetHandle());  // a drag past the top or bottom keeps reaching the labels
}

void RowNumbersPane::EvLButtonUp(int y) {
  // A press below the rows takes no capture, so the release checks who holds it.
  if (GetCapture() == GetHandle()) ReleaseCapture();
  const int n = grid_.Pane().RowCount();
  // Without rows n - 1 would be -1, so the press is ended instead. Otherwise a release below the
  // last row counts for that row.
  if (n == 0) {
    grid_.Selection().ClearPressCell();
    return;
  }
  grid_.Selection().ButtonUp(RowCell(std::min(RowAt(y), n - 1)), CurrentModifierFlags());
}

void RowNumbersPane::EvLButtonDblClk(int y) {
  if (OutsideRows(y)) {
    grid_.Selection().Clear();
    return;
  }
  const unsigned flags = CurrentModifierFlags() | kSelDouble;
  grid_.Selection().Click(RowCell(RowAt(y)), flags);
  grid_.Selection().ButtonUp(RowCell(RowAt(y)), flags);
}

void RowNumbersPane::EvRButtonUp(int y) {
  if (OutsideRows(y)) {
    grid_.Selection().Clear();
    return;
  }
  unsigned flags = (GetAsyncKeyState(VK_LCONTROL) & 0x8000) ? kSelCtrl : 0u;
  // Bit 0 is set on each right click, and the left Shift key adds bit 1.
  flags |= (GetAsyncKeyState(VK_LSHIFT) & 0x8000) ? 3u : 1u;
  grid_.Selection().Click(RowCell(RowAt(y)), flags);
  grid_.Selection().ButtonUp(RowCell(RowAt(y)), flags);
}

void RowNumbersPane::EvMouseMove(int x, int y) {
  const int vk = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  if (!(GetAsyncKeyState(vk) & 0x8000)) return;
  if ((GetAsyncKeyState(VK_LSHIFT) & 0x8000) || (GetAsyncKeyState(VK_LCONTROL) & 0x8000)) return;
  DragTo(x, y, true);
}

void RowNumbersPane::DragTo(int, int y, bool extend) {
  GridSelection& selection = grid_.Selection();
  // A drag needs a press that began on a cell; otherwise moving with the button held changes
  // nothing.
  if (!selection.PressCell().IsValid()) return;
  const GridPane& pane = grid_.Pane();
  const int n = pane.RowCount();
  if (n == 0) return;
  const int top = pane.FirstRow();
  const int tPrime = std::min(top, std::min(top + pane.VisibleRowCount(), n));
  // The last row in view, never before tPrime. With top 10, 15 visible and 100 rows it is 24; with
  // 20 rows it is 19.
  const int lPrime = std::max(std::min(top + pane.VisibleRowCount(), n) - 1, tPrime);
  const int i = std::min(RowAt(y), n - 1);
  const std::int64_t h = pane.RowHeight();
  // One row per tick, while rows are hidden above.
  if (h * tPrime - pane.ScrollY() >= y && tPrime > 0) {
    dragTarget_ = tPrime - 1;
    autoScroll_ = true;
    // Setting a timer whose id is already running replaces it, so repeated moves do not stack up
    // ticks.
    SetTimer(GetHandle(), kAutoScrollTimer, kAutoScrollMs, nullptr);
  } else if (h * lPrime - pane.ScrollY() <= y && i < n) {
    // This is the row to put at the top, so the view moves down by one. The branch is taken once
    // the pointer reaches the top of the last visible row.
    dragTarget_ = tPrime + 1;
    autoScroll_ = true;
    SetTimer(GetHandle(), kAutoScrollTimer, kAutoScrollMs, nullptr);
  }
  // The title bar passes false outside row mode, so that its drag scrolls the rows without
  // extending the selection over them.
  if (extend) selection.DragTo(RowCell(i), CurrentModifierFlags());
}

// Fires once per arming: the timer is killed here and the next DragTo sets it again if the pointer
// is still at the edge.
void RowNumbersPane::EvTimer() {
  grid_.ScrollRowToTop({grid_.RowBase() + dragTarget_, grid_.RowBase()});
  autoScroll_ = false;
  KillTimer(GetHandle(), kAutoScrollTimer);
}

void RowNumbersPane::RepaintSelectedRows() {
  const GridRange& range = grid_.Selection().Range();
  if (!range.IsValid()) return;
  const GridPane& pane = grid_.Pane();
  const std::int64_t h = pane.RowHeight();
  const std::int64_t top = h * range.firstRow.Relative() - pane.ScrollY();
  const std::int64_t bottom = h * range.endRow.Relative() - pane.ScrollY();
  // Keeps 64-bit positions within what a RECT can hold: a million rows of 20 pixels end at
  // 20000000, which is cut to 16777216.
  RECT r{0, int(std::clamp<std::int64_t>(top, -1, 1 << 24)), 1 << 24, int(std::clamp<std::int64_t>(bottom, -1, 1 << 24))};
  if (GetHandle()) InvalidateRect(GetHandle(), &r, FALSE);
  if (pane.GetHandle()) InvalidateRect(pane.GetHandle(), &r, FALSE);
  if (GetHandle()) UpdateWindow(GetHandle());
}

void RowNumbersPane::Paint(HDC dc, const RECT& update) {
  const GridPane& pane = grid_.Pane();
  drawnTop_ = pane.FirstRow();
  RECT client{};
  GetClientRect(GetHandle(), &client);
  const int h = pane.RowHeight();
  HGDIOBJ oldFont = SelectObject(dc, grid_.GridFontObj().Handle());
  const GridRange& selection = grid_.Selection().Range();
  int wanted = 0;
  for (std::int64_t i = FloorDiv(pane.ScrollY() + update.top, h);; ++i) {
    // Rows are placed relative to the pane's first row, which starts at y = 0. The loop runs to
    // the end of the update area, so the space below the last row gets frames as well.
    const std::int64_t y = (i - drawnTop_) * h;
    if (y >= update.bottom) break;
    RECT r{0, int(y), client.right, int(y) + h};
    const int row = grid_.RowBase() + int(i);
    if (selection.RowsContain(row)) {
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
      SetTextColor(dc, RGB(255, 255, 255));
      SetBkColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else {
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      DrawRaisedFrame(dc, r);
      SetTextColor(dc, RGB(0, 0, 0));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    }
    // The background above is still painted when labels are switched off.
    if (!grid_.rowLabelsShown) continue;
    std::wostringstream out;
    grid_.WriteRowLabel({row, grid_.RowBase()}, out);
    const std::wstring label = out.str();
    // Counts up to the first null character, so anything after one is not drawn.
    const int length = int(std::wcslen(label.c_str()));
    SIZE extent{0, 0};
    GetTextExtentPoint32W(dc, label.c_str(), length, &extent);
    wanted = std::max(wanted, int(extent.cx));
    // Bit 0 chooses left alignment, otherwise the label is centred. Places past the last row keep
    // 32 and are centred; real rows use 1 unless the client supplies flags.
    int flags = 32;
    if (i < pane.RowCount()) {
      flags = 1;
      if (grid_.data &&
          FAILED(grid_.data->GetCellFlags(grid_.dataFlags,
                                          MakePackedCell(std::uint32_t(grid_.ColumnBase() - 1), std::uint32_t(row)),
                                          &flags)))
        flags = 1;
    }
    RECT text{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, label.c_str(), length, &text,
              (flags & 0x1) ? DT_SINGLELINE | DT_VCENTER : DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    SetBkMode(dc, OPAQUE);
  }
  SelectObject(dc, oldFont);
  // A label wider than the column widens it.
  if (wanted > grid_.RowLabelWidth()) grid_.SetRowLabelWidth(wanted);
}

void RowNumbersPane::EvContextMenu() {
  if (!grid_.actions || !grid_.cellMenu) return;
  const GridRange& range = grid_.Selection().Range();
  const int rb = grid_.RowBase();
  // The menu concerns the first selected row, not the row under the pointer, and falls back to the
  // first row when nothing is selected.
  const GridIndex row = range.IsValid() ? range.firstRow : GridIndex{rb, rb};
  const GridCell cell{row, {0, grid_.ColumnBase()}};
  const PackedCell packed = MakePackedCell(0, std::uint32_t(row.value));
  int count = 0;
  if (FAILED(grid_.cellMenu->GetItemCount(0, packed, &count)) || count <= 0 || count > 0x7FFF) return;
  HMENU menu = CreatePopupMenu();
  for (int i = 0; i < count; ++i) {
    WYK::String text;
    IWYKString* rep = nullptr;
    // GetItemText hands over one reference, which Attach takes on, so no Release is needed here.
    if (SUCCEEDED(grid_.cellMenu->GetItemText(0, packed, i, &rep)) && rep) text.Attach(rep);
    AppendMenuW(menu, MF_STRING, UINT_PTR(i + 1), text.CStr());
  }
  POINT at{};
  GetCursorPos(&at);
  int chosen = int(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0,
                                  grid_.GetHandle(), nullptr));
  DestroyMenu(menu);
  if (chosen > 0 && chosen <= count) grid_.OnCellEdit(2, cell, chosen - 1);
}

LRESULT RowNumbersPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = short(LOWORD(lParam)), y = short(HIWORD(lParam));
  switch (message) {
    case WM_LBUTTONDOWN: EvLButtonDown(y); return 0;
    case WM_LBUTTONUP: EvLButtonUp(y); return 0;
    case WM_LBUTTONDBLCLK: EvLButtonDblClk(y); return 0;
    case WM_RBUTTONUP:
      // Returning here keeps the message from default handling, which would raise the context
      // menu; a click on a row breaks out of the switch to get it.
      if (OutsideRows(y)) {
        grid_.Selection().Clear();
        return 0;
      }
      EvRButtonUp(y);
      break;
    case WM_CONTEXTMENU: EvContextMenu(); return 0;
    case WM_MOUSEMOVE: EvMouseMove(x, y); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      hasFocus_ = message == WM_SETFOCUS;
      // Both windows' parts of the selected rows are invalidated, as the focus has just changed.
      RepaintSelectedRows();
      return 0;
    case WM_TIMER:
      // Timers with other ids go on to the base class.
      if (wParam == kAutoScrollTimer) {
        EvTimer();
        return 0;
      }
      break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = ::BeginPaint(GetHandle(), &ps);
      if (dc) Paint(dc, ps.rcPaint);
      ::EndPaint(GetHandle(), &ps);
      return 0;
    }
    default: break;
  }
  return OWL::TWindow::WindowProc(message, wParam, lParam);
}

}  // namespace TVF_Grid
