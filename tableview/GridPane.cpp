/*
 * Window messages arrive in WindowProc, mouse points become cells through CellAt, and the cells go
 * to the grid's selection; in row mode some mouse messages go to the row-number pane instead.
 * Column left edges form a chain, so a changed width needs LayoutColumns, and the pixel offsets
 * follow from the first row and column through UpdateScrollOffsets. Painting composes the picture
 * in a bitmap and copies the update rectangle out. An edit starts in BeginEdit and ends in
 * DestroyEditor, which parks the objects while an editor handler is still running. Rows and
 * columns count from 0 in here; the grid's bases are added when a GridCell is built.
 */
#include "tableview/GridPane.h"

#include <algorithm>
#include <climits>

#include "foundation/StringOutParam.h"
#include "platform/owl/dc.h"
#include "platform/win32/input.h"
#include "platform/win32/menu.h"
#include "platform/win32/paint.h"
#include "platform/win32/sysparams.h"
#include "tableview/GridControl.h"
#include "tableview/GridEditors.h"
#include "tableview/GridSelection.h"
#include "tableview/ITableViewManager.h"
#include "tableview/RowNumbersPane.h"
#include "tableview/TVF_Renderer.h"

namespace TVF_Grid {
namespace {

// GetAsyncKeyState reports physical buttons, so with swapped buttons the primary one has to be
// asked for as the right. Bit 0x8000 means down at this moment.
bool PrimaryButtonDown() {
  int vk = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

bool LeftModifierDown() {
  return (GetAsyncKeyState(VK_LCONTROL) & 0x8000) || (GetAsyncKeyState(VK_LSHIFT) & 0x8000);
}

// Rounds down where C++ division rounds towards zero: FloorDiv(-1, 16) has quotient 0 and
// remainder -1, and returns -1. A point just above row 0 thus gives row -1, not row 0. The divisor
// must not be 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The character a key that starts an edit types; 0 for other keys.
wchar_t StartingCharacter(UINT key) {
  // The virtual key codes of digits and letters equal their ASCII codes. Letters come out in lower
  // case, as the Shift state is not looked at.
  if (key >= '0' && key <= '9') return wchar_t(key);
  if (key >= 'A' && key <= 'Z') return wchar_t(key - 'A' + 'a');
  if (key == VK_SPACE) return L' ';
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return wchar_t(L'0' + (key - VK_NUMPAD0));
  if (key == VK_SUBTRACT || key == VK_OEM_MINUS) return L'-';
  if (key == VK_DECIMAL || key == VK_OEM_PERIOD) return L'.';
  if (key == VK_OEM_COMMA) return L',';
  return 0;
}

}  // namespace

// The grid is the first renderer and is not reference counted. WS_CLIPCHILDREN keeps the pane's
// painting from covering the in-place editor, a child window.
GridPane::GridPane(GridControl& grid) : OWL::TWindow(&grid, L"", nullptr), grid_(grid), renderer_(&grid) {
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
}

// The depth is set to 0 first so that DestroyEditor frees the editor objects at once instead of
// parking them. A held renderer may outlive the pane through other references, so it drops its
// grid pointer before the release, but only if that pointer still means this grid.
GridPane::~GridPane() {
  editorDepth_ = 0;
  DestroyEditor();
  cellData_.reset();
  ReapEditors();
  if (heldRenderer_) {
    if (heldRenderer_->Grid() == &grid_) heldRenderer_->ForgetGrid();
    heldRenderer_->Release();
  }
}

// Null selects the grid itself. The new renderer gets its reference before the old one loses its
// own; with the same object passed again, the other order could destroy it in between.
void GridPane::SetRenderer(GridRenderer* renderer) {
  if (!renderer) renderer = &grid_;
  auto* held = dynamic_cast<TVF_Renderer*>(renderer);
  if (held) held->AddRef();
  if (heldRenderer_) heldRenderer_->Release();
  heldRenderer_ = held;
  renderer_ = renderer;
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, FALSE);
}

int GridPane::ClientWidth() const {
  RECT r{};
  if (GetHandle()) GetClientRect(GetHandle(), &r);
  return r.right - r.left;
}

int GridPane::ClientHeight() const {
  RECT r{};
  if (GetHandle()) GetClientRect(GetHandle(), &r);
  return r.bottom - r.top;
}

// The height is a divisor throughout the pane, hence the minimum of 1. visibleRows_ counts whole
// rows only: a client height of 100 with rows of 16 gives 6, and the partly visible seventh is not
// counted.
void GridPane::SetRowHeight(int height) {
  rowHeight_ = std::max(height, 1);
  visibleRows_ = ClientHeight() / rowHeight_;
  UpdateScrollOffsets();
}

void GridPane::EvSize() {
  visibleRows_ = ClientHeight() / rowHeight_;
}

void GridPane::AppendColumn(std::unique_ptr<GridColumn> column) {
  column->pane = this;
  // Read before push_back, so the count is the new column's own index.
  column->index = ColumnCount();
  column->left = columns_.empty() ? 0 : columns_.back()->Right() + 1;
  columns_.push_back(std::move(column));
  totalWidth = std::max(totalWidth, columns_.back()->Right());
}

// An open edit is dropped without CommitEdit, so its text does not reach the grid.
void GridPane::RemoveAllColumns() {
  if (IsEditing()) DestroyEditor();
  columns_.clear();
  firstColumn_ = 0;
  totalWidth = 0;
  UpdateScrollOffsets();
}

// Goes upwards because each left edge needs the previous column's edge already corrected. Columns
// before `from` must be right on entry. totalWidth only grows here; it does not follow columns
// that become narrower.
void GridPane::LayoutColumns(int from) {
  for (int i = std::max(from, 0); i < ColumnCount(); ++i) {
    GridColumn& c = *columns_[std::size_t(i)];
    c.index = i;
    c.left = i == 0 ? 0 : columns_[std::size_t(i - 1)]->Right() + 1;
  }
  if (!columns_.empty()) totalWidth = std::max(totalWidth, columns_.back()->Right());
  UpdateScrollOffsets();
}

std::int64_t GridPane::ColumnsExtent() const {
  std::int64_t sum = 0;
  for (const auto& c : columns_) sum += c->width + 1;
  return sum;
}

// Returns -1 only when there are no columns. A point that lies in no column gives the last one,
// which is why CellAt tests the last right edge itself.
int GridPane::ColumnAtX(int x) const {
  if (columns_.empty()) return -1;
  const int at = x + scrollX_;
  for (int i = 0; i < ColumnCount(); ++i) {
    const GridColumn& c = *columns_[std::size_t(i)];
    if (c.left <= at && at <= c.Right()) return i;
  }
  return ColumnCount() - 1;
}

// Accepts one row beyond the whole ones, for the partly visible row at the bottom; a column out of
// range counts as column 0. With rows of 16 and scrollY_ 32, row 3 gets top 16 and bottom 31. On
// false the rectangle is left untouched.
bool GridPane::GetCellRect(int row, int column, RECT* rect) const {
  if (row > firstRow_ + visibleRows_) return false;
  if (columns_.empty()) return false;
  if (column < 0 || column >= ColumnCount()) column = 0;
  const GridColumn& c = *columns_[std::size_t(column)];
  const int left = c.left - scrollX_;
  const int right = c.Right() - scrollX_;
  if (right < 0 || left >= ClientWidth()) return false;
  const std::int64_t top = std::int64_t(row) * rowHeight_ - scrollY_;
  rect->left = left;
  rect->right = right;
  // Half the int range leaves room for adding the row height to the top.
  rect->top = int(std::clamp<std::int64_t>(top, INT_MIN / 2, INT_MAX / 2));
  rect->bottom = rect->top + rowHeight_ - 1;
  return true;
}

// Puts the right edge of column i at x, in content coordinates. To widen, the nearest resizable
// column at or before i takes the change. To narrow, a column at its minimum passes the rest on to
// the left: with widths 50 and 50, a minimum of 20 and lefts 0 and 51, moving the second edge to
// 60 leaves widths of 39 and 20.
void GridPane::MoveColumnEdge(int i, int x) {
  if (i < 0 || i >= ColumnCount()) return;
  int changed = -1;
  if (x > columns_[std::size_t(i)]->Right()) {
    for (int k = i; k >= 0; --k) {
      GridColumn& c = *columns_[std::size_t(k)];
      if (c.resizable) {
        c.width = x - c.left;
        changed = k;
        break;
      }
      x -= c.width;
    }
  } else {
    for (int k = i; k >= 0; --k) {
      GridColumn& c = *columns_[std::size_t(k)];
      if (!c.resizable) {
        x -= c.width;
        continue;
      }
      changed = k;
      if (x > c.left + c.minimumWidth) {
        c.width = x - c.left;
        break;
      }
      c.width = c.minimumWidth;
      // A provisional edge that gives the next column its x; LayoutColumns below computes the
      // final one.
      c.left = std::max(x - c.minimumWidth, 0);
      if (c.left == 0) {
        changedLeft = 0;
        break;
      }
      // The previous column's right edge goes to this one's left, less the gap.
      x = c.left - 1;
    }
  }
  // No resizable column was found, so nothing has moved. Otherwise changedLeft has to be taken
  // before LayoutColumns replaces the left edges.
  if (changed < 0) return;
  changedLeft = std::min(changedLeft, columns_[std::size_t(changed)]->left);
  // Every column after the first is laid out again, column 0 at 0.
  LayoutColumns(0);
  totalWidth = std::max(totalWidth, columns_.back()->Right());
}

// Finds the smallest first column that still shows the last one whole, adding widths from the
// right. Three columns of width 40 in a client width of 100 sum to 41, 82 and 123, so the answer
// is 1. A last column wider than the client gives its own index.
int GridPane::LastFirstColumn() const {
  const int width = ClientWidth();
  std::int64_t sum = 0;
  for (int i = ColumnCount() - 1; i >= 0; --i) {
    sum += columns_[std::size_t(i)]->width + 1;
    if (sum > width) return std::min(i + 1, ColumnCount() - 1);
  }
  return 0;
}

int GridPane::VisibleColumnCount() const {
  const int width = ClientWidth();
  int count = 0;
  std::int64_t sum = 0;
  for (int i = firstColumn_; i < ColumnCount(); ++i) {
    sum += columns_[std::size_t(i)]->width + 1;
    if (sum > width) break;
    ++count;
  }
  // Not even one whole column fits: column 0 still counts as visible, a later first column does
  // not.
  if (count == 0 && firstColumn_ < ColumnCount()) return firstColumn_ == 0 ? 1 : 0;
  return count;
}

// Must run after any change to the columns, the row height or the first row or column. The clamp
// comes first, as a first column left over from a longer list would index past the end.
void GridPane::UpdateScrollOffsets() {
  if (firstColumn_ >= ColumnCount()) firstColumn_ = std::max(ColumnCount() - 1, 0);
  scrollX_ = columns_.empty() ? 0 : columns_[std::size_t(firstColumn_)]->left;
  scrollY_ = std::int64_t(firstRow_) * rowHeight_;
}

void GridPane::ScrollToColumn(int a) {
  a = std::max(a, 0);
  if (a == firstColumn_ || a >= ColumnCount()) return;
  // The target is held back so that no empty space opens after the last column; next can therefore
  // be less than a, or equal to the present column.
  const int next = std::min(a, LastFirstColumn());
  const int dx = columns_[std::size_t(next)]->left - columns_[std::size_t(firstColumn_)]->left;
  firstColumn_ = next;
  UpdateScrollOffsets();
  if (!GetHandle()) return;
  // Moving the first column right gives a positive dx, and the pixels go left by it. Less than a
  // client width is scrolled, taking child windows such as the editor along; for more, nothing on
  // screen can be reused.
  if (std::abs(dx) < ClientWidth())
    ScrollWindowEx(GetHandle(), -dx, 0, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  else
    InvalidateRect(GetHandle(), nullptr, FALSE);
  UpdateWindow(GetHandle());
}

void GridPane::SetFirstRow(int row) {
  row = std::max(row, 0);
  // Going from row 2 to row 5 with rows of 16 gives -48, which moves the picture up. It is
  // computed before firstRow_ changes and in 64 bits, since a long jump can exceed int. No upper
  // limit is applied to the row here.
  const std::int64_t dy = std::int64_t(firstRow_ - row) * rowHeight_;
  firstRow_ = row;
  UpdateScrollOffsets();
  if (!GetHandle() || dy == 0) return;
  if ((dy < 0 ? -dy : dy) < ClientHeight())
    ScrollWindowEx(GetHandle(), 0, int(dy), nullptr, nullptr, nullptr, nullptr,
                   SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
  else
    InvalidateRect(GetHandle(), nullptr, FALSE);
}

void GridPane::Paint(HDC windowDc, const RECT& update) {
  const int cw = ClientWidth(), ch = ClientHeight();
  if (cw <= 0 || ch <= 0) return;
  // The bitmap only grows, each side keeping its larger value, so shrinking and enlarging the
  // window again needs no new one. It is made for the screen DC because a fresh memory DC is
  // monochrome.
  if (!bitmap_ || bitmap_->Width() < cw || bitmap_->Height() < ch) {
    OWL::TScreenDC screen;
    const int w = std::max(cw, bitmap_ ? bitmap_->Width() : 0);
    const int h = std::max(ch, bitmap_ ? bitmap_->Height() : 0);
    bitmap_ = std::make_unique<OWL::TBitmap>(HDC(screen), w, h);
  }
  HDC mem = CreateCompatibleDC(windowDc);
  HGDIOBJ oldBitmap = SelectObject(mem, HBITMAP(*bitmap_));
  RECT all{0, 0, cw, ch};
  // The bitmap still holds the previous picture, and WM_ERASEBKGND erases nothing, so the
  // background has to be filled here.
  FillRect(mem, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));

  if (!columns_.empty()) {
    const int firstCol = std::max(ColumnAtX(update.left), 0);
    const int lastCol = std::max(ColumnAtX(update.right), firstCol);
    const std::int64_t firstRow = FloorDiv(scrollY_ + update.top, rowHeight_);
    // An exclusive end with a row to spare: with rows of 16, no scrolling and update.bottom at 40,
    // this gives 4, although pixel 40 lies in row 2.
    const std::int64_t rowEnd = FloorDiv(scrollY_ + update.bottom + rowHeight_ - 1, rowHeight_) + 1;
    // Cell contents stop at the row count, while the cursors run on to rowEnd, so grid lines
    // continue below the last data row.
    const std::int64_t paintedEnd = std::min<std::int64_t>(rowEnd, rowCount_);
    const int base = grid_.RowBase();
    const int colBase = grid_.ColumnBase();
    const GridRange& selection = grid_.Selection().Range();

    renderer_->BeginPaint();
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DLIGHT));
    HGDIOBJ oldPen = SelectObject(mem, pen);
    HGDIOBJ oldFont = SelectObject(mem, grid_.GridFontObj().Handle());
    for (int i = firstCol; i <= lastCol; ++i) {
      GridColumn& column = *columns_[std::size_t(i)];
      const int d = i + colBase;
      grid_.ColumnHook({d, colBase});
      renderer_->BeginColumn({{int(firstRow) + base, base}, {d, colBase}});
      const int x = column.left - scrollX_;
      const int right = x + column.width;
      if (gridLines) {
        MoveToEx(mem, right, 0, nullptr);
        LineTo(mem, right, ch);
      }
      const GridIndex from{int(firstRow) + base, base}, to{int(rowEnd) + base, base};
      std::unique_ptr<RowPosCursor> cursor = column.CreateRowCursor(from, to);
      ColumnPlacement place{i, x, right, 0, cw};
      // The renderer draws into this same DC, so the grid's font is selected again for each column
      // in case the last one left another.
      SelectObject(mem, grid_.GridFontObj().Handle());
      int widest = 0, lowest = 0;
      GridIndex endRow{base + int(paintedEnd), base};
      const bool painted = renderer_->PaintColumn(mem, place, *cursor, &endRow, &widest, &lowest);

      // PaintColumn was given the first cursor to walk, so the lines and decorations, drawn over
      // the contents, take a fresh one.
      std::unique_ptr<RowPosCursor> lines = column.CreateRowCursor(from, to);
      for (; lines->HasMore(); lines->Next()) {
        const int y = int(lines->bottom - 1);
        if (gridLines) {
          MoveToEx(mem, 0, y, nullptr);
          LineTo(mem, cw, y);
        }
        if (!painted) continue;
        const GridCell cell{{lines->index, base}, {d, colBase}};
        const int kind = grid_.GetColumnKind(cell);
        if (lines->index - base < rowCount_ && i < ColumnCount() && kind != 1) {
          renderer_->BeginRow(cell.row);
          renderer_->PrepareCell(mem, cell, kind, nullptr);
          RECT r{x, int(lines->top), right, y};
          renderer_->DecorateCell(mem, cell, r, selection.Contains(cell));
        }
      }
    }
    // The old objects go back in first: a pen still selected into a DC must not be deleted.
    SelectObject(mem, oldFont);
    SelectObject(mem, oldPen);
    DeleteObject(pen);
    renderer_->EndPaint();
  }
  BitBlt(windowDc, update.left, update.top, update.right - update.left, update.bottom - update.top, mem, update.left,
         update.top, SRCCOPY);
  SelectObject(mem, oldBitmap);
  DeleteDC(mem);
}

// Fills the cell only when it returns true. Without clampRow the point must lie above the end of
// the data: 10 rows of 16 with scrollY_ 32 end at y = 128. With clampRow a point above or below
// takes the nearest data row, which a drag relies on.
bool GridPane::CellAt(int x, int y, GridCell* cell, bool clampRow) const {
  if (columns_.empty()) return false;
  const int column = ColumnAtX(x);
  if (x + scrollX_ > columns_.back()->Right()) return false;
  std::int64_t row = FloorDiv(scrollY_ + y, rowHeight_);
  if (clampRow) {
    if (rowCount_ == 0) return false;
    row = std::clamp<std::int64_t>(row, 0, rowCount_ - 1);
  } else if (y < 0 || std::int64_t(y) >= std::int64_t(rowCount_) * rowHeight_ - scrollY_) {
    return false;
  }
  cell->row = {int(row) + grid_.RowBase(), grid_.RowBase()};
  cell->column = {column + grid_.ColumnBase(), grid_.ColumnBase()};
  return true;
}

int GridPane::CellFlags(const GridCell& cell) const {
  int flags = 1;
  if (!grid_.data || FAILED(grid_.data->GetCellFlags(grid_.dataFlags, ToPackedCell(cell), &flags))) return 1;
  return flags;
}

// The position is relative to the pane and has to be mapped for the other window. It is read as
// signed 16-bit values, since with the mouse captured it can be negative.
LRESULT GridPane::ToRowNumbers(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND labels = grid_.RowNumbers().GetHandle();
  if (!labels) return 0;
  POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
  MapWindowPoints(GetHandle(), labels, &p, 1);
  return SendMessageW(labels, message, wParam, MAKELPARAM(WORD(short(p.x)), WORD(short(p.y))));
}

void GridPane::EvLButtonDown(int x, int y) {
  SetFocus(GetHandle());
  GridCell cell;
  if (!CellAt(x, y, &cell)) {
    grid_.Selection().Clear();
    return;
  }
  grid_.Selection().Click(cell, CurrentModifierFlags());
  SetCapture(GetHandle());  // a drag past the edges keeps reaching the pane
  // These cells open their editor on a single press; free text waits for the double click. The key
  // of 0 means that no character is typed into the editor.
  if (CellFlags(cell) & (kCellChoice | kCellKeepChoiceText))
    BeginEdit(cell.row.Relative(), cell.column.Relative(), 0);
}

// Windows sends this message in place of the second button-down, so the press and the release are
// both given to the selection here, marked with kSelDouble.
void GridPane::EvLButtonDblClk(int x, int y) {
  GridCell cell;
  if (!CellAt(x, y, &cell)) return;
  GridSelection& selection = grid_.Selection();
  GridRange one{cell.row, {cell.row.value + 1, cell.row.base}, cell.column, {cell.column.value + 1, cell.column.base}};
  selection.Set(one);
  const unsigned flags = CurrentModifierFlags() | kSelDouble;
  selection.Click(cell, flags);
  selection.ButtonUp(cell, flags);
  if (grid_.freeTextEditing && (CellFlags(cell) & kCellEditable)) MoveEdit(cell.row.Relative(), cell.column.Relative());
}

void GridPane::EvLButtonUp(int x, int y) {
  if (GetCapture() == GetHandle()) ReleaseCapture();
  GridCell cell;
  if (!CellAt(x, y, &cell)) {
    grid_.Selection().ClearPressCell();  // a release outside the cells ends the gesture
    return;
  }
  grid_.Selection().ButtonUp(cell, CurrentModifierFlags());
}

void GridPane::EvMouseMove(int x, int y) {
  if (!PrimaryButtonDown() || LeftModifierDown()) return;
  GridCell cell;
  // x is limited to the last column's right edge, and clampRow does the same for rows, so a drag
  // beyond the cells still reaches the nearest one.
  if (!CellAt(std::min(x, int(std::min<std::int64_t>(columns_.empty() ? 0 : columns_.back()->Right(), INT_MAX)) - scrollX_),
              y, &cell, true))
    return;
  grid_.Selection().DragTo(cell, CurrentModifierFlags());
  // A drag beyond the whole columns or rows scrolls by one for each mouse move. With firstRow_ 10
  // and 6 visible rows, rows 10 to 15 are whole and row 16 starts the scrolling.
  if (cell.column.Relative() >= firstColumn_ + VisibleColumnCount() && firstColumn_ + 1 < ColumnCount())
    grid_.ScrollToColumn({grid_.ColumnBase() + firstColumn_ + 1, grid_.ColumnBase()});
  if (cell.row.Relative() > firstRow_ + visibleRows_ - 1) grid_.ScrollRows(1);
}

void GridPane::EvRButtonDown(int x, int y) {
  SetFocus(GetHandle());
  GridCell cell;
  if (!CellAt(x, y, &cell)) {
    grid_.Selection().Clear();
    return;
  }
  grid_.Selection().Click(cell, CurrentModifierFlags() | kSelRightButton);
}

void GridPane::EvRButtonUp(int x, int y) {
  GridCell cell;
  if (!CellAt(x, y, &cell)) return;
  grid_.Selection().ButtonUp(cell, CurrentModifierFlags() | kSelRightButton);
}

void GridPane::EvContextMenu() {
  const GridRange& range = grid_.Selection().Range();
  if (!grid_.actions || !grid_.cellMenu || !range.IsValid()) return;
  const GridCell cell{range.firstRow, range.firstColumn};
  PackedCell packed = ToPackedCell(cell);
  // The client hears of data columns, as for every other call.
  IUnknown* manager = grid_.data;
  // QueryInterface hands over a reference, released below once the cell is mapped. If the
  // interface is missing or the mapping fails, the display cell is used as it is.
  ITableViewManagerMac* mac = nullptr;
  if (manager && SUCCEEDED(manager->QueryInterface(uuidof<ITableViewManagerMac>(), reinterpret_cast<void**>(&mac))) &&
      mac) {
    PackedCell mapped = packed;
    if (SUCCEEDED(mac->DisplayToDataCell(grid_.dataFlags, packed, &mapped))) packed = mapped;
    mac->Release();
  }
  int count = 0;
  if (FAILED(grid_.cellMenu->GetItemCount(0, packed, &count)) || count <= 0 || count > 0x7FFF) return;
  HMENU menu = CreatePopupMenu();
  for (int i = 0; i < count; ++i) {
    WYK::String text;
    IWYKString* rep = nullptr;
    if (SUCCEEDED(grid_.cellMenu->GetItemText(0, packed, i, &rep)) && rep) text.Attach(rep);
    // Ids start at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when nothing is chosen;
    // the 1 is taken off again for OnCellEdit.
    AppendMenuW(menu, MF_STRING, UINT_PTR(i + 1), text.CStr());
  }
  POINT at{};
  GetCursorPos(&at);
  HWND owner = GetParentO() ? GetParentO()->GetHandle() : GetHandle();
  int chosen = int(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
  DestroyMenu(menu);
  if (chosen > 0 && chosen <= count) grid_.OnCellEdit(2, cell, chosen - 1);
}

LRESULT GridPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Casting to short keeps the sign of positions left of or above the client area.
  const int x = short(LOWORD(lParam)), y = short(HIWORD(lParam));
  switch (message) {
    case WM_SIZE:
      EvSize();
      break;
    case WM_LBUTTONDOWN:
      EvLButtonDown(x, y);
      return 0;
    case WM_LBUTTONUP:
      if (grid_.rowMode) return ToRowNumbers(message, wParam, lParam);
      EvLButtonUp(x, y);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (grid_.rowMode) return ToRowNumbers(message, wParam, lParam);
      EvLButtonDblClk(x, y);
      return 0;
    case WM_RBUTTONUP: {
      GridCell cell;
      if (!CellAt(x, y, &cell)) return 0;  // nothing, so no context menu either
      EvRButtonUp(x, y);
      break;  // the default raises WM_CONTEXTMENU
    }
    case WM_RBUTTONDOWN:
      EvRButtonDown(x, y);
      return 0;
    case WM_CONTEXTMENU:
      EvContextMenu();
      return 0;
    case WM_MOUSEMOVE:
      if (grid_.rowMode) return ToRowNumbers(message, wParam, lParam);
      EvMouseMove(x, y);
      return 0;
    case WM_KEYDOWN:
      if (grid_.KeyDown(UINT(wParam), UINT(LOWORD(lParam)), UINT(HIWORD(lParam)))) return 0;
      break;
    // Reports the background as erased, which avoids flicker; Paint supplies it from the bitmap.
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

HWND GridPane::EditorWindow() const { return editor_ ? editor_->Window() : nullptr; }

// Opens the editor over a visible cell and returns true once it is in place. The row is not
// checked against rowCount_; MoveEdit does that before calling. A failure after the cell data is
// fetched goes through DestroyEditor, which disposes of whatever has been made so far.
bool GridPane::BeginEdit(int row, int column, UINT key) {
  if (row < firstRow_ || row > firstRow_ + visibleRows_) return false;
  RECT rect{};
  if (column < 0 || column >= ColumnCount() || !GetCellRect(row, column, &rect)) return false;
  const GridCell cell{{row + grid_.RowBase(), grid_.RowBase()}, {column + grid_.ColumnBase(), grid_.ColumnBase()}};

  // The old editor (and its subclass) goes before anything new is made.
  if (editor_ || alias_) DestroyEditor();
  if (cellData_) {
    if (editorDepth_ > 0) doomedData_.push_back(std::move(cellData_));
    cellData_.reset();
  }
  cellData_ = grid_.GetCellData(cell);
  const int flags = CellFlags(cell);

  factory_.reset();  // every edit chooses its factory anew
  // With neither free text editing nor a choice cell there is no factory, and the edit is refused
  // below.
  if (grid_.freeTextEditing || (flags & kCellChoice)) factory_ = std::make_unique<GridText>();
  if (flags & kCellPlaceholder)
    if (auto* text = dynamic_cast<TVF_CellStringData*>(cellData_.get())) text->SetText(WYK::String());
  if (flags & kCellChoice) {
    grid_.Selection().ClearPressCell();
    auto list = std::make_unique<GridStringList>();
    // Keys and texts are matched by position, so both lists must grow together.
    for (const auto& [index, title] : grid_.channelTitles) {
      list->keys.push_back(int(index));
      list->texts.emplace_back(title.CStr());
    }
    factory_ = std::move(list);
  }
  if (!factory_ || !cellData_) {
    DestroyEditor();
    return false;
  }
  editor_ = factory_->CreateEditor(*this, *cellData_);
  if (!editor_) {
    DestroyEditor();
    return false;
  }
  if (!editor_->Window()) editor_->Control().Create();
  if (!editor_->Window()) {
    DestroyEditor();
    return false;
  }
  HWND ed = editor_->Window();
  // Needs the editor's window to exist, and takes the column before the row, the reverse of
  // BeginEdit.
  alias_ = std::make_unique<ControlAlias>(ed, *this, column, row);
  SendMessageW(ed, WM_SETFONT, WPARAM(grid_.GridFontObj().Handle()), 0);
  editColumn_ = column;
  editRow_ = row;
  EnableWindow(ed, TRUE);
  ShowWindow(ed, SW_SHOW);
  SetFocus(ed);
  if (editor_->IsComboBox()) {
    // Item -1 is the combo box's own field and item 0 its list entries, while the window height
    // includes the dropped list. With rows of 20, h is 19, the field 15 and the window 95.
    const int h = rect.bottom - rect.top;
    SendMessageW(ed, CB_SETITEMHEIGHT, WPARAM(-1), h - 4);
    SendMessageW(ed, CB_SETITEMHEIGHT, 0, h);
    rect.bottom = rect.top + 5 * h;
  }
  MoveWindow(ed, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  editor_->Transfer(false);
  if (!editor_->IsComboBox()) {
    // Selecting everything lets the first typed character replace the old text. If a character key
    // opened the edit, that character becomes the text and the caret goes behind it.
    SendMessageW(ed, EM_SETSEL, 0, -1);
    if (wchar_t c = StartingCharacter(key)) {
      wchar_t text[2] = {c, 0};
      SetWindowTextW(ed, text);
      SendMessageW(ed, EM_SETSEL, 1, 1);
    }
  }
  // It is the following column, and below the following row, that must be visible; the last column
  // and the last row have none, so they cause no scrolling.
  if (!grid_.IsColumnVisible({cell.column.value + 1, cell.column.base}) && column + 1 < ColumnCount())
    grid_.ScrollToColumn({cell.column.value + 1, cell.column.base});
  if (!grid_.IsRowVisible({cell.row.value + 1, cell.row.base}) && row + 1 < rowCount_)
    grid_.ScrollRowToBottom({cell.row.value + 1, cell.row.base});
  return true;
}

void GridPane::MoveEdit(int row, int column) {
  if (IsEditing()) {
    // CommitEdit writes the text held in cellData_, so the editor's contents have to be
    // transferred there first. A target outside the grid ends the current edit and opens no other.
    editor_->Transfer(true);
    CommitEdit();
  }
  if (row >= 0 && row < rowCount_ && column >= 0 && column < ColumnCount()) BeginEdit(row, column, 0);
}

void GridPane::CommitEdit() {
  // Hiding and disabling the editor can move the focus and lead back here; the flag makes such a
  // nested call return at once.
  if (committing_) return;
  committing_ = true;
  if (IsEditing()) {
    // Text, row and column are copied before DestroyEditor, which gives up the data and sets the
    // position to -1. SetCellText then runs with no edit open.
    WYK::String text = cellData_ ? cellData_->GetText() : WYK::String();
    HWND ed = editor_->Window();
    const int row = editRow_, column = editColumn_;
    if (ed) {
      ShowWindow(ed, SW_HIDE);
      EnableWindow(ed, FALSE);
    }
    DestroyEditor();
    const GridCell cell{{row + grid_.RowBase(), grid_.RowBase()}, {column + grid_.ColumnBase(), grid_.ColumnBase()}};
    grid_.SetCellText(cell, text);
    if (GetHandle()) SetFocus(GetHandle());
  }
  committing_ = false;
}

// IsEditing is false from here on, even if the objects live on. With a handler of the editor on
// the stack they stay parked, and LeaveEditorHandler frees them.
void GridPane::DestroyEditor() {
  // The subclass goes first, then the editor, then its factory and data.
  if (alias_) doomedAliases_.push_back(std::move(alias_));
  if (editor_) doomedEditors_.push_back(std::move(editor_));
  if (factory_) doomedFactories_.push_back(std::move(factory_));
  if (cellData_) doomedData_.push_back(std::move(cellData_));
  editRow_ = editColumn_ = -1;
  if (editorDepth_ == 0) ReapEditors();
}

// Pairs with EnterEditorHandler; only the outermost handler frees anything. The editor may be gone
// after this call, so the handler must not touch it again.
void GridPane::LeaveEditorHandler() {
  if (--editorDepth_ == 0) ReapEditors();
}

// Runs only at depth 0, and the order matters: the subclass goes while the editor it is attached
// to still exists.
void GridPane::ReapEditors() {
  doomedAliases_.clear();
  doomedEditors_.clear();
  doomedFactories_.clear();
  doomedData_.clear();
}

}  // namespace TVF_Grid
