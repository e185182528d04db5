/*
 * Turns grid activity into events for subscribers, calls on the client's action handler and
 * keyboard moves of the selection. Column changes and clear requests raise Notify with a two-DWORD
 * payload; texts, edits and clears go to the handler with the cell packed, and are dropped without
 * a handler or data columns. KeyDown reads the pane's scroll position and the selection, stores a
 * new range and anchor, then scrolls the target into view. Ranges are half-open: endRow and
 * endColumn lie one past the last selected cell.
 */
#include "tableview/EventGridControl.h"

#include <algorithm>

#include "platform/win32/input.h"
#include "tableview/GridEditors.h"
#include "tableview/GridPane.h"

namespace TVF_Grid {

EventGridControl::EventGridControl(OWL::TWindow* parent) : GridControl(parent) {}

// Destroy has to run here: once the base destructor starts, virtual calls no longer reach this
// class's overrides.
EventGridControl::~EventGridControl() { Destroy(); }

// Both accepted ids get the same ISubject pointer, carrying the one reference added here; any
// other id leaves *ppv null.
HRESULT EventGridControl::QueryInterface(REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = (iid == uuidof<IUnknown>() || iid == uuidof<ISubject>()) ? static_cast<ISubject*>(this) : nullptr;
  if (!*ppv) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG EventGridControl::AddRef() { return ULONG(InternalAddRef()); }
ULONG EventGridControl::Release() { return ULONG(InternalRelease()); }

void EventGridControl::OnFirstColumnChanged(const GridIndex& column) {
  // A repeat of the current column stops here, so subscribers hear of real changes only.
  if (SameIndex(column, firstColumn)) return;
  firstColumn = column;
  UpdateScrollBars(true);
  if (HasDataColumns()) {
    DWORD payload[2] = {DWORD(column.value), 0};
    Notify(kGridFirstColumnChanged, payload);
  }
}

void EventGridControl::OnColumnWidthChanged(const GridIndex& column, int width) {
  UpdateScrollBars(true);
  DWORD payload[2] = {DWORD(column.value), DWORD(width)};
  Notify(kGridColumnWidthChanged, payload);
}

void EventGridControl::OnColumnMoved(const GridIndex& from, const GridIndex& to) {
  if (!HasDataColumns()) return;
  DWORD payload[2] = {DWORD(from.value), DWORD(to.value)};
  Notify(kGridColumnMoved, payload);
}

void EventGridControl::OnClearSelectionRequest() {
  DWORD payload[2] = {0, 0};
  Notify(kGridClearSelection, payload);
}

void EventGridControl::SetCellText(const GridCell& cell, const WYK::String& text) {
  if (ForwardsActions()) actions->SetCellText(dataFlags, ToPackedCell(cell), text.Rep());
}

void EventGridControl::OnCellEdit(unsigned code, const GridCell& cell, int value) {
  if (ForwardsActions()) actions->CellEdit(dataFlags, code, ToPackedCell(cell), value);
}

void EventGridControl::ClearCell(unsigned position, const GridCell& cell) {
  if (!ForwardsActions()) return;
  // The data flags first, the position code as the value; only S_FALSE clears.
  if (actions->CellEdit(dataFlags, 1, ToPackedCell(cell), int(position)) == S_FALSE) SetCellText(cell, WYK::String());
}

bool EventGridControl::KeyDown(UINT key, UINT, UINT) {
  GridPane& pane = Pane();
  GridSelection& sel = Selection();
  const int T = pane.FirstRow(), V = pane.VisibleRowCount(), N = pane.RowCount(), C = pane.ColumnCount();
  // Pane rows count from 0 while selection values start at rb and cb, hence sums such as rb + T
  // below.
  const int rb = RowBase(), cb = ColumnBase();
  const int lastRow = rb + N - 1, lastColumn = cb + C - 1;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;

  if (C == 0 && (key == VK_LEFT || key == VK_RIGHT)) return true;
  // Without rows lastRow is rb - 1, so the clamps further down would select a row before the
  // first.
  if (N == 0) switch (key) {
      case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
      case VK_UP: case VK_DOWN: return true;
      default: break;
    }
  // While a cell is edited the selection stays put: Tab, Return and Escape are passed to the
  // editor's window, and other keys are left alone with false.
  if (pane.IsEditing()) {
    if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) {
      if (HWND editor = pane.EditorWindow()) SendMessageW(editor, WM_KEYDOWN, key, 0);
      return true;
    }
    return false;
  }
  GridRange range = sel.Range();
  const bool valid = range.IsValid();
  // Without a data source, or when the call fails, the flags count as 1, whatever the call wrote.
  auto cellFlags = [&](const GridCell& cell) {
    int flags = 1;
    if (!data || FAILED(data->GetCellFlags(dataFlags, ToPackedCell(cell), &flags))) flags = 1;
    return flags;
  };
  const GridCell anchor = sel.Anchor().IsValid() ? sel.Anchor() : GridCell{range.firstRow, range.firstColumn};

  if (key == VK_TAB && sel.IsSingleCell() && (cellFlags({range.firstRow, range.firstColumn}) & kCellTabDown))
    key = VK_DOWN;

  switch (key) {
    case VK_BACK:
    case VK_DELETE: {
      if (!valid) return true;
      const bool single = range.IsSingleCell();
      // Cells are cleared one by one, row by row, with a code for their place in the range. For a
      // 2 by 2 selection the codes run 10, 8, 8, 12, so the handler can tell where the clear
      // starts and ends; a lone cell gets 1.
      for (int r = range.firstRow.value; r < range.endRow.value; ++r)
        for (int c = range.firstColumn.value; c < range.endColumn.value; ++c) {
          unsigned code = kClearMiddle;
          if (single) code = kClearSingle;
          else if (r == range.firstRow.value && c == range.firstColumn.value) code = kClearFirst;
          else if (r == range.endRow.value - 1 && c == range.endColumn.value - 1) code = kClearLast;
          ClearCell(code, {{r, range.firstRow.base}, {c, range.firstColumn.base}});
        }
      return true;
    }
    case VK_TAB:
    case VK_RIGHT:
    case VK_LEFT: {
      const bool right = key != VK_LEFT;
      if (rowMode || !valid) {
        ScrollColumns(right ? 1 : -1);
        return true;
      }
      int column;
      // Shift pushes out the edge on the key's side and sets no new anchor. As the end is
      // exclusive it may reach lastColumn + 1: with cb 0 and four columns it stops at 4, and
      // column is then 3.
      if (shift) {
        if (right && range.endColumn.value <= lastColumn) range.endColumn.value += 1;
        if (!right && range.firstColumn.value > cb) range.firstColumn.value -= 1;
        column = right ? range.endColumn.value - 1 : range.firstColumn.value;
        sel.Set(range);
      } else {
        // A plain move starts from the anchor, not the range's edge, and collapses the selection
        // to one cell.
        column = right ? std::min(anchor.column.value + 1, lastColumn) : std::max(anchor.column.value - 1, cb);
        GridCell cell{anchor.row, {column, cb}};
        sel.Set({cell.row, {cell.row.value + 1, cell.row.base}, cell.column, {column + 1, cb}});
        sel.SetAnchor(cell);
      }
      if (!IsColumnVisible({column, cb})) ScrollToColumn({column, cb});
      return true;
    }
    case VK_RETURN:
    case VK_DOWN:
    case VK_UP: {
      const bool down = key != VK_UP;
      if (!valid) {
        ScrollRows(down ? 1 : -1);
        return true;
      }
      int row;
      if (shift) {
        if (down && range.endRow.value <= lastRow) range.endRow.value += 1;
        if (!down && range.firstRow.value > rb) range.firstRow.value -= 1;
        row = down ? range.endRow.value - 1 : range.firstRow.value;
        sel.Set(range);
      } else if (rowMode) {
        // In row mode the move starts from the range's first row and keeps its columns, so whole
        // rows stay selected.
        row = down ? std::min(range.firstRow.value + 1, lastRow) : std::max(range.firstRow.value - 1, rb);
        sel.Set({{row, rb}, {row + 1, rb}, range.firstColumn, range.endColumn});
        sel.SetAnchor({{row, rb}, anchor.column});
      } else {
        row = down ? std::min(anchor.row.value + 1, lastRow) : std::max(anchor.row.value - 1, rb);
        GridCell cell{{row, rb}, anchor.column};
        sel.Set({cell.row, {row + 1, rb}, cell.column, {cell.column.value + 1, cell.column.base}});
        sel.SetAnchor(cell);
      }
      // A row that is out of view enters at the edge it was reached from, bottom for Down and top
      // for Up.
      if (!IsRowVisible({row, rb})) {
        if (down) ScrollRowToBottom({row, rb});
        else ScrollRowToTop({row, rb});
      }
      return true;
    }
    case VK_PRIOR: {
      // Goes back by the number of rows now shown, not below the first row. With rb 0, T 20, V 10
      // and N 100 the target is 20 - (30 - 20) = 10; from T 5 it would be -5 and becomes 0.
      int target = std::max(rb + T - (std::min(T + V, N) - T), rb);
      if (shift && valid) {
        range.IncludeRow({target, rb});
        sel.Set(range);
      }
      ScrollRowToTop({target, rb});
      return true;
    }
    case VK_NEXT: {
      // The first row below the view becomes the top one, held to the last row: T 95, V 10, N 100
      // gives 100, cut to 99.
      int target = std::min(rb + std::min(T + V, N), lastRow);
      if (shift && valid) {
        range.IncludeRow({target, rb});
        sel.Set(range);
      }
      ScrollRowToTop({target, rb});
      return true;
    }
    case VK_END:
      if (shift && valid) {
        range.endRow = {rb + N, rb};
        sel.Set(range);
      }
      ScrollRowToTop({rb + N, rb});
      return true;
    case VK_HOME:
      if (shift && valid) {
        range.firstRow = {rb, rb};
        sel.Set(range);
      }
      ScrollRowToTop({rb, rb});
      return true;
    case VK_ESCAPE:
      sel.Clear();
      return true;
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL:
    case VK_RCONTROL: case VK_LMENU: case VK_RMENU: case VK_CAPITAL: case VK_LWIN: case VK_RWIN:
      return false;  // a modifier on its own starts no edit (Shift+arrow extends)
    default:
      // Any other key can open the editor on a lone cell whose flags allow it. BeginEdit takes
      // indexes counted from 0 and the key itself; the result is false even then.
      if (sel.IsSingleCell()) {
        const GridCell cell{range.firstRow, range.firstColumn};
        if (cellFlags(cell) & (kCellKeepChoiceText | kCellEditable | kCellChoice))
          pane.BeginEdit(cell.row.Relative(), cell.column.Relative(), key);
      }
      return false;
  }
}

}  // namespace TVF_Grid
