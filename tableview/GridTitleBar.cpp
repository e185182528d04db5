/*
 * Draws the strip of column headers and turns mouse input on it into selection, resizing, moving
 * and menu commands. WindowProc hands the messages to the handlers, which find a column by
 * comparing x with its right edge minus the pane's scroll offset. A left press sets active_ and
 * may start a resize or a move; the mouse moves and the release that follow read resizing_ and
 * moving_ to know which gesture is running. With neither set they act on the grid's shared
 * selection, which expects Click, then DragTo, then ButtonUp.
 */
#include "tableview/GridTitleBar.h"

#include <algorithm>
#include <climits>

#include "platform/win32/input.h"
#include "platform/win32/menu.h"
#include "platform/win32/paint.h"
#include "platform/win32/sysparams.h"
#include "tableview/EventGridControl.h"
#include "tableview/GridControl.h"
#include "tableview/GridPane.h"
#include "tableview/GridSelection.h"
#include "tableview/ITableViewManager.h"
#include "tableview/RowNumbersPane.h"

namespace TVF_Grid {
namespace {

// GetAsyncKeyState reports the physical buttons, so with swapped buttons the primary one is
// VK_RBUTTON. The high bit 0x8000 means down at this moment.
bool PrimaryButtonDown() {
  int vk = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

// Only the left Ctrl and Shift keys count; the right-hand ones do not stop a drag selection in
// EvMouseMove.
bool LeftModifierDown() {
  return (GetAsyncKeyState(VK_LCONTROL) & 0x8000) || (GetAsyncKeyState(VK_LSHIFT) & 0x8000);
}

// LineTo leaves out the end point, so a line from 0 to height covers pixels 0 to height - 1.
void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

}  // namespace

GridTitleBar::GridTitleBar(GridControl& grid, OWL::TModule* module)
    : OWL::TWindow(&grid, L"", module), grid_(grid), pane_(grid.Pane()) {
  Attr.Style = WS_CHILD | WS_VISIBLE;
}

// The header cell sits in the row just before the first one, RowBase() - 1, and carries absolute
// indexes together with their bases. With a column base of 1, column 2 here becomes 3.
GridCell GridTitleBar::HeaderCell(int column) const {
  const int rb = grid_.RowBase(), cb = grid_.ColumnBase();
  return GridCell{{rb - 1, rb}, {column + cb, cb}};
}

// Gives the last four pixels of a column to the next one. With right edges at 100 and 180 and no
// scrolling, x = 95 is column 0, while x = 96 is column 1 at distance 84. From x = 176 on the
// result is -1.
int GridTitleBar::ColumnBeforeX(int x, int* distance) const {
  for (int i = 0; i < pane_.ColumnCount(); ++i) {
    const int right = pane_.Column(i)->Right() - pane_.ScrollX();
    if (right - kEdgeGrab > x) {
      if (distance) *distance = right - x;
      return i;
    }
  }
  if (distance) *distance = -1;
  return -1;
}

// Both bounds are exclusive, so an edge at 100 is grabbed from x = 97 to 103. Where narrow columns
// put two edges within reach, the lower index wins.
int GridTitleBar::EdgeColumnAt(int x) const {
  for (int i = 0; i < pane_.ColumnCount(); ++i) {
    const int right = pane_.Column(i)->Right() - pane_.ScrollX();
    if (right - kEdgeGrab < x && x < right + kEdgeGrab) return i;
  }
  return -1;
}

// A grid without columns counts as right of them, which also keeps Column(n - 1) from being asked
// for index -1.
bool GridTitleBar::RightOfColumns(int x) const {
  const int n = pane_.ColumnCount();
  return n == 0 || x >= pane_.Column(n - 1)->Right() - pane_.ScrollX();
}

// UpdateWindow paints before it returns, so a caller can draw the dragged header on top of fresh
// headers straight afterwards.
void GridTitleBar::Repaint() {
  if (GetHandle()) {
    InvalidateRect(GetHandle(), nullptr, FALSE);
    UpdateWindow(GetHandle());
  }
}

void GridTitleBar::DrawHeader(HDC dc, int i, int x, int right, COLORREF background, COLORREF text) {
  const GridColumn& column = *pane_.Column(i);
  RECT client{};
  GetClientRect(GetHandle(), &client);
  const int height = client.bottom;
  // Leaves x to the light line, and right and the bottom row to the shadow lines. For x = 100 and
  // right = 150 the text gets pixels 101 to 149.
  RECT r{x + 1, 0, right, height - 1};
  SetBkColor(dc, background);
  SetTextColor(dc, text);
  const WYK::String* shown = &column.title;
  SIZE extent{0, 0};
  GetTextExtentPoint32W(dc, shown->CStr(), shown->GetLength(), &extent);
  bool centred = extent.cx <= r.right - r.left;
  // The short title is tried only when the full one is too wide. If it does not fit either it is
  // still the one shown, clipped and left-aligned so that its beginning stays readable.
  if (!centred && !column.shortTitle.IsEmpty()) {
    shown = &column.shortTitle;
    GetTextExtentPoint32W(dc, shown->CStr(), shown->GetLength(), &extent);
    centred = extent.cx <= r.right - r.left;
  }
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  const int y = std::max((r.bottom - r.top - int(tm.tmHeight)) / 2, 0);
  if (centred) {
    // With TA_CENTER the x given to ExtTextOutW is the middle of the text. ETO_OPAQUE fills the
    // whole rectangle, so the background appears even for an empty title.
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    ExtTextOutW(dc, (r.left + r.right) / 2, y, ETO_OPAQUE | ETO_CLIPPED, &r, shown->CStr(), UINT(shown->GetLength()),
                nullptr);
  } else {
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    ExtTextOutW(dc, r.left, y, ETO_OPAQUE | ETO_CLIPPED, &r, shown->CStr(), UINT(shown->GetLength()), nullptr);
  }
  SetTextAlign(dc, TA_LEFT | TA_TOP);
}

void GridTitleBar::Paint(HDC dc, const RECT& update) {
  RECT client{};
  GetClientRect(GetHandle(), &client);
  const int height = client.bottom;
  FillRect(dc, &update, GetSysColorBrush(COLOR_BTNFACE));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  HGDIOBJ oldFont = SelectObject(dc, grid_.TitleFont().Handle());
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HGDIOBJ oldPen = SelectObject(dc, light);
  const GridRange& selection = grid_.Selection().Range();
  for (int i = pane_.FirstColumn(); i < pane_.ColumnCount(); ++i) {
    const GridColumn& column = *pane_.Column(i);
    const int x = column.left - pane_.ScrollX();
    const int right = x + column.width;
    if (x > client.right) break;
    SelectObject(dc, light);
    Line(dc, x, 0, x, height);
    // The selection holds absolute column indexes, hence the added base.
    const bool selected = selection.ColumnsContain(i + grid_.ColumnBase());
    DrawHeader(dc, i, x, right, selected ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_BTNFACE),
               selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    SelectObject(dc, shadow);
    Line(dc, right, 0, right, height);
    Line(dc, x + 1, height - 1, right, height - 1);
  }
  // Drawn after the headers because DrawHeader fills from row 0 down and would cover the highlight
  // along the top.
  SelectObject(dc, light);
  Line(dc, 0, 0, client.right, 0);
  // The old objects go back first, since a pen must not be deleted while it is selected into a DC.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldFont);
  DeleteObject(shadow);
  DeleteObject(light);
}

// Draws the dragged header straight onto the window, over the normal ones. dragOffset_ keeps the
// grabbed point under the pointer: pressed at 130 with the right edge at 180 the offset is 50, so
// at x = 200 an 80-pixel column spans 170 to 250.
void GridTitleBar::DrawMovingHeader(HDC dc, int x) {
  const GridColumn* column = pane_.Column(active_);
  if (!column) return;
  RECT client{};
  GetClientRect(GetHandle(), &client);
  const int height = client.bottom;
  const int right = x + dragOffset_, left = right - column->width;
  HGDIOBJ oldFont = SelectObject(dc, grid_.TitleFont().Handle());
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HGDIOBJ oldPen = SelectObject(dc, light);
  Line(dc, left, 0, left, height);
  RECT r{left + 1, 0, right, height - 1};
  SetBkColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  SetTextColor(dc, RGB(0, 0, 0));
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  ExtTextOutW(dc, (r.left + r.right) / 2, 1, ETO_OPAQUE | ETO_CLIPPED, &r, column->title.CStr(),
              UINT(column->title.GetLength()), nullptr);
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  SelectObject(dc, shadow);
  Line(dc, right, 0, right, height);
  Line(dc, left + 1, height - 1, right, height - 1);
  SelectObject(dc, light);
  Line(dc, left, 0, right + 1, 0);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldFont);
  DeleteObject(shadow);
  DeleteObject(light);
}

// WM_SETCURSOR carries no position, so the pointer is read and converted here. The true result
// ends the message, which keeps default handling from setting another cursor.
bool GridTitleBar::EvSetCursor(HWND window, UINT hitTest) {
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(GetHandle(), &p);
  RECT client{};
  GetClientRect(GetHandle(), &client);
  if (window == GetHandle() && hitTest == HTCLIENT && PtInRect(&client, p)) {
    const bool edge = grid_.columnsSizable && EdgeColumnAt(p.x) >= 0;
    SetCursor(LoadCursorW(nullptr, edge ? IDC_SIZEWE : IDC_ARROW));
  } else {
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  }
  return true;
}

void GridTitleBar::EvLButtonDown(int x, int) {
  if (pane_.GetHandle()) SetFocus(pane_.GetHandle());
  active_ = ColumnBeforeX(x, &dragOffset_);
  const int edge = EdgeColumnAt(x);
  // A press up to three pixels past the last edge still grabs that column; farther out it clears
  // the selection and starts no gesture.
  if (RightOfColumns(x)) {
    if (edge < 0) {
      grid_.Selection().Clear();
      return;
    }
    active_ = edge;
  } else if (edge >= 0) {
    // ColumnBeforeX already names the next column in the pixels just left of an edge, so the
    // edge's own column takes over.
    active_ = edge;
  }
  // With the last edge at 180, x = 176 ends here: ColumnBeforeX finds no column, the grab range is
  // 177 to 183, and the point is not yet right of the columns.
  if (active_ < 0) return;
  // Worked out again because active_ may have changed; it is zero or negative when the press lies
  // on or right of the edge.
  dragOffset_ = pane_.Column(active_)->Right() - pane_.ScrollX() - x;
  grid_.Selection().Click(HeaderCell(active_), CurrentModifierFlags());
  if (grid_.columnsSizable && edge >= 0) {
    // The edge stays right of every earlier column's minimum, the gaps and this
    // column's own minimum.
    resizeBound_ = pane_.Column(active_)->minimumWidth;
    // With minimums of 20 and active_ = 2 the bound is 20 + 21 + 21 = 62, measured in unscrolled
    // coordinates.
    for (int i = 0; i < active_; ++i) resizeBound_ += pane_.Column(i)->minimumWidth + 1;
    resizing_ = true;
    SetCapture(GetHandle());
    // INT_MAX stands for no recorded change; EvLButtonUp then repaints the pane from its left
    // side.
    pane_.changedLeft = INT_MAX;
    pane_.totalWidth = pane_.Column(pane_.ColumnCount() - 1)->Right();
  } else if (grid_.columnsMovable) {
    // The press alone starts a move; a release over the same column turns it back into an ordinary
    // click.
    moving_ = true;
    HDC dc = GetDC(GetHandle());
    DrawMovingHeader(dc, x);
    ReleaseDC(GetHandle(), dc);
    SetCapture(GetHandle());
  }
}

void GridTitleBar::EvMouseMove(int x, int y) {
  if (grid_.columnsSizable || grid_.columnsMovable) {
    if (resizing_) {
      pane_.MoveColumnEdge(active_, std::max(pane_.ScrollX() + x, resizeBound_));
      Repaint();
      return;
    }
    if (moving_) {
      // Painting the normal headers first wipes the dragged one from its previous position.
      Repaint();
      HDC dc = GetDC(GetHandle());
      DrawMovingHeader(dc, x);
      ReleaseDC(GetHandle(), dc);
      return;
    }
  }
  const int target = ColumnBeforeX(x, nullptr);
  if (target < 0) return;
  // Moves also arrive with no button held, so the key state decides whether this is a drag.
  if (!PrimaryButtonDown() || LeftModifierDown()) return;
  grid_.Selection().DragTo(HeaderCell(target), 0);
  // Scrolls one column per mouse move once the pointer is beyond the visible ones: with first
  // column 3 and 5 visible, target 9 scrolls to column 4. The minimum stops at the last column.
  if (target > pane_.FirstColumn() + pane_.VisibleColumnCount()) {
    const int next = std::min(pane_.FirstColumn() + 1, pane_.ColumnCount() - 1);
    if (next != pane_.FirstColumn()) grid_.ScrollToColumn({next + grid_.ColumnBase(), grid_.ColumnBase()});
  }
  // y = -1 lies just above the rows, so rows hidden above can scroll in; the row selection is
  // extended only in row mode.
  grid_.RowNumbers().DragTo(x, -1, grid_.rowMode);
  (void)y;
}

void GridTitleBar::EvLButtonUp(int x, int) {
  const int cb = grid_.ColumnBase();
  if (resizing_) {
    ReleaseCapture();
    resizing_ = false;
    if (pane_.GetHandle()) {
      const int from = pane_.changedLeft == INT_MAX ? 0 : pane_.changedLeft - pane_.ScrollX();
      // The extra pixel takes in the line at the right edge of the last column.
      RECT r{std::max(from, 0), 0, pane_.totalWidth - pane_.ScrollX() + 1, pane_.ClientHeight()};
      InvalidateRect(pane_.GetHandle(), &r, TRUE);
    }
    if (pane_.IsEditing()) {
      RECT cell{};
      // The editor follows its cell; a width changed while editing is reported all the same.
      if (pane_.EditRow() >= pane_.FirstRow() && pane_.GetCellRect(pane_.EditRow(), pane_.EditColumn(), &cell))
        SetWindowPos(pane_.EditorWindow(), nullptr, cell.left, cell.top, cell.right - cell.left,
                     cell.bottom - cell.top, SWP_NOZORDER | SWP_NOREDRAW);
    }
    // The width is reported once, at the end of the gesture, and not for each mouse move.
    if (GridColumn* c = pane_.Column(active_)) grid_.OnColumnWidthChanged({active_ + cb, cb}, c->width);
    if (grid_.GetHandle()) InvalidateRect(GetHandle(), nullptr, FALSE);
    return;
  }
  if (moving_) {
    ReleaseCapture();
    moving_ = false;
    Repaint();
    const int target = ColumnBeforeX(x, nullptr);
    // Dropping outside the columns abandons the move and leaves the order as it was.
    if (target < 0) {
      grid_.Selection().ClearPressCell();
      return;
    }
    if (target == active_)
      grid_.Selection().ButtonUp(HeaderCell(target), CurrentModifierFlags());
    else {
      grid_.Selection().ClearPressCell();
      grid_.OnColumnMoved({active_ + cb, cb}, {target + cb, cb});
    }
    return;
  }
  const int target = ColumnBeforeX(x, nullptr);
  if (target < 0) {
    grid_.Selection().ClearPressCell();  // a release outside the columns ends the gesture
    return;
  }
  grid_.Selection().ButtonUp(HeaderCell(target), CurrentModifierFlags());
}

// Windows sends the double-click message in place of the second press, so Click and ButtonUp are
// both issued here.
void GridTitleBar::EvLButtonDblClk(int x, int) {
  const int edge = EdgeColumnAt(x);
  int column = edge >= 0 ? edge : ColumnBeforeX(x, nullptr);
  if (RightOfColumns(x) && edge < 0) {
    grid_.Selection().Clear();
    return;
  }
  if (column < 0) return;
  const unsigned flags = CurrentModifierFlags() | kSelDouble;
  grid_.Selection().Click(HeaderCell(column), flags);
  grid_.Selection().ButtonUp(HeaderCell(column), flags);
}

void GridTitleBar::EvRButtonUp(int x, int, WPARAM wParam, LPARAM lParam) {
  if (RightOfColumns(x)) {
    grid_.Selection().Clear();
    return;
  }
  const int column = ColumnBeforeX(x, nullptr);
  if (column < 0) return;
  unsigned flags = (GetAsyncKeyState(VK_LCONTROL) & 0x8000) ? kSelCtrl : 0u;
  flags |= (GetAsyncKeyState(VK_LSHIFT) & 0x8000) ? 3u : 1u;
  grid_.Selection().Click(HeaderCell(column), flags);
  grid_.Selection().ButtonUp(HeaderCell(column), flags);
  // Default handling of WM_RBUTTONUP is what raises WM_CONTEXTMENU, so the message is passed on
  // only after the selection is set. The returns above skip it, and with it the menu.
  OWL::TWindow::WindowProc(WM_RBUTTONUP, wParam, lParam);
}

void GridTitleBar::EvContextMenu() {
  if (!grid_.actions || !grid_.cellMenu || pane_.ColumnCount() == 0) return;
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(GetHandle(), &p);
  // The last column serves when the pointer is over none of them.
  int column = pane_.ColumnCount() - 1;
  for (int i = 0; i < pane_.ColumnCount(); ++i) {
    const GridColumn& c = *pane_.Column(i);
    if (c.left <= p.x + pane_.ScrollX() && p.x + pane_.ScrollX() <= c.Right()) {
      column = i;
      break;
    }
  }
  const GridCell header = HeaderCell(column);
  PackedCell packed = MakePackedCell(std::uint32_t(header.column.value), 0);
  ITableViewManagerMac* mac = nullptr;
  if (grid_.data &&
      SUCCEEDED(grid_.data->QueryInterface(uuidof<ITableViewManagerMac>(), reinterpret_cast<void**>(&mac))) && mac) {
    PackedCell mapped = packed;
    // The client's menu works on data columns, while the header is a display position. If the
    // mapping is not offered or fails, the display position is used as it is.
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
    // Ids start at 1 because TrackPopupMenu returns 0 for a cancelled menu. An item whose text
    // could not be had is still added.
    AppendMenuW(menu, MF_STRING, UINT_PTR(i + 1), text.CStr());
  }
  POINT at{};
  GetCursorPos(&at);
  int chosen = int(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0,
                                  grid_.GetHandle(), nullptr));
  DestroyMenu(menu);
  // The handler gets the zero-based item, so id 3 becomes 2, and the display cell, not the mapped
  // one.
  if (chosen > 0 && chosen <= count) grid_.OnCellEdit(2, header, chosen - 1);
}

LRESULT GridTitleBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts through short keep the sign: with the mouse captured, a pointer one pixel left of
  // the window arrives as 0xFFFF and must become -1.
  const int x = short(LOWORD(lParam)), y = short(HIWORD(lParam));
  switch (message) {
    case WM_SETCURSOR: return EvSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam)) ? TRUE : FALSE;
    case WM_LBUTTONDOWN: EvLButtonDown(x, y); return 0;
    case WM_LBUTTONUP: EvLButtonUp(x, y); return 0;
    case WM_LBUTTONDBLCLK: EvLButtonDblClk(x, y); return 0;
    case WM_RBUTTONUP: EvRButtonUp(x, y, wParam, lParam); return 0;
    case WM_CONTEXTMENU: EvContextMenu(); return 0;
    case WM_MOUSEMOVE: EvMouseMove(x, y); return 0;
    // Claims the background as erased; Paint fills the update area itself, which avoids flicker.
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
