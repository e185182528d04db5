/*
 * Lays out a scrolling table window and keeps its titles, row labels, cell pane and scroll bars at
 * one position. The pane holds the row count, first row and first column, and the code reads them
 * back from it. A size change stores the size, decides which bars are needed, moves the children
 * and refreshes the ranges. Scroll requests limit their target, move the pane, then bring the
 * labels or titles and the bars after it. The children's windows exist only from SetupWindow on.
 */
#include "tableview/GridControl.h"

#include <algorithm>
#include <sstream>

#include "foundation/StringOutParam.h"
#include "platform/owl/dc.h"
#include "platform/win32/paint.h"
#include "platform/win32/sysparams.h"
#include "tableview/GridPane.h"
#include "tableview/GridScrollBars.h"
#include "tableview/GridTitleBar.h"
#include "tableview/RowNumbersPane.h"
#include "tableview/SnapGadgetWindowBase.h"

namespace TVF_Grid {
namespace {

// Fills a corner square with the button face and a raised edge.
void PaintCorner(HDC dc, const RECT& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawRaisedFrame(dc, r);
}

}  // namespace

GridControl::GridControl(OWL::TWindow* parent) : OWL::TWindow(parent, L"", nullptr) {
  Attr.Style |= WS_CLIPCHILDREN | WS_TABSTOP;
  pane_ = std::make_unique<GridPane>(*this);
  titleBar_ = std::make_unique<GridTitleBar>(*this, GetModule());
  rowNumbers_ = std::make_unique<RowNumbersPane>(*this, GetModule());
  vBar_ = std::make_unique<GridVScrollBar>(*this);
  hBar_ = std::make_unique<GridHScrollBar>(*this);
  vBarWidth_ = GetSystemMetrics(SM_CXVSCROLL);
  hBarHeight_ = GetSystemMetrics(SM_CYHSCROLL);
  OWL::TScreenDC screen;
  CreateGridFont(gridFont_, screen, false);
  CreateGridFont(titleFont_, screen, false);
  titleHeight_ = titleFont_.Height() + 3;
  selection_ = std::make_unique<GridSelection>(*this, false);
}

GridControl::~GridControl() {
  followLatestWindow_.reset();
  // The panes go before the window they live in.
  Destroy();
}

// The base call comes first because the children need this window as their parent. The
// follow-latest button is made only if it is wanted by now.
void GridControl::SetupWindow() {
  OWL::TWindow::SetupWindow();
  pane_->Create();
  titleBar_->Create();
  rowNumbers_->Create();
  vBar_->Create();
  hBar_->Create();
  if (followLatestWanted && !followLatestWindow_) {
    followLatestWindow_ = std::make_unique<SnapGadgetWindowBase>(this);
    followLatestWindow_->Create();
    followLatestWindow_->SetPressed(followLatest);
  }
  // The bars as the layout so far wants them (a layout may have run before they existed).
  ShowWindow(vBar_->GetHandle(), vBarShown_ ? SW_SHOW : SW_HIDE);
  ShowWindow(hBar_->GetHandle(), hBarShown_ ? SW_SHOW : SW_HIDE);
  if (followLatestWindow_ && followLatestWindow_->GetHandle())
    ShowWindow(followLatestWindow_->GetHandle(), vBarShown_ ? SW_SHOW : SW_HIDE);
  UpdateVScrollRange();
}

void GridControl::SetClient(ITableDataManager* d, ITableStoredRowInfo* r, ITableUserActionHandler* a,
                            ITableCellMenu* menu, DWORD flags) {
  data = d;
  rows = r;
  actions = a;
  cellMenu = menu;
  dataFlags = flags;
}

// A null selection is ignored, so selection_ keeps pointing at an object; Selection() and
// PrepareCell dereference it.
void GridControl::SetSelection(std::unique_ptr<GridSelection> selection) {
  if (selection) selection_ = std::move(selection);
}

// The pane counts rows and columns from 0, while a GridIndex carries its base: value 5 with base 1
// is pane row 4.
int GridControl::RowCount() const { return pane_->RowCount(); }
int GridControl::TopRow() const { return pane_->FirstRow(); }
int GridControl::VisibleRows() const { return pane_->VisibleRowCount(); }
int GridControl::ColumnCount() const { return pane_->ColumnCount(); }

LRESULT GridControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTEXTMENU: return 0;
    case WM_WINDOWPOSCHANGED: {
      LRESULT r = OWL::TWindow::WindowProc(message, wParam, lParam);
      if (const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam)) EvWindowPosChanged(*pos);
      return r;
    }
    case WM_LBUTTONDOWN:
      OnClearSelectionRequest();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kShowLatestRowCommand) {
        CmShowLatestRow();
        return 0;
      }
      break;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      HWND bar = reinterpret_cast<HWND>(lParam);
      OWL::TScrollBar* target = nullptr;
      // The null test matters before the bars are created: their handles are null too and would
      // match a message that names no bar.
      if (bar && bar == vBar_->GetHandle()) target = vBar_.get();
      if (bar && bar == hBar_->GetHandle()) target = hBar_.get();
      if (target) {
        target->EvScroll(LOWORD(wParam), short(HIWORD(wParam)));
        UpdateScrollBars(true);
      }
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = ::BeginPaint(GetHandle(), &ps);
      if (dc) Paint(dc, ps.fErase != FALSE, ps.rcPaint);
      ::EndPaint(GetHandle(), &ps);
      return 0;
    }
    default: break;
  }
  return OWL::TWindow::WindowProc(message, wParam, lParam);
}

void GridControl::Paint(HDC dc, bool erase, const RECT&) {
  const int cx = int(client_.cx), cy = int(client_.cy);
  const int vb = vBarWidth_, hb = hBarHeight_;
  // The background is filled only if BeginPaint reports an erase still due; WS_CLIPCHILDREN keeps
  // the fill off the children.
  if (erase) {
    RECT all{0, 0, cx, cy};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
  }
  PaintCorner(dc, RECT{1, 1, rowLabelWidth_ + 1, titleHeight_ + 1});
  if (vBarShown_) PaintCorner(dc, RECT{cx - vb, 1, cx, titleHeight_ + 1});
  if (vBarShown_ && hBarShown_) PaintCorner(dc, RECT{cx - vb, cy - hb, cx, cy});
  if (hBarShown_) PaintCorner(dc, RECT{1, cy - hb, rowLabelWidth_ + 1, cy});
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, cx, 0);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 0, cy);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The bars are decided before Layout, which subtracts the shown ones from the space.
// UpdateScrollBars gets false because Layout follows in any case.
void GridControl::EvWindowPosChanged(const WINDOWPOS& pos) {
  client_ = SIZE{pos.cx, pos.cy};
  titleHeight_ = titleFont_.Height() + 3;
  if (rowNumbers_->Width() >= 0) rowLabelWidth_ = rowNumbers_->Width();
  cellWidth_ = int(client_.cx) - rowLabelWidth_ - 1;
  cellHeight_ = int(client_.cy) - titleFont_.Height() - 4;
  UpdateScrollBars(false);
  Layout();
  InvalidateFrame();
}

// Covers the bar corners even while the bars are hidden, so that old corners are cleared. Without
// a window it must stop, as InvalidateRect on a null handle repaints the windows on the desktop.
void GridControl::InvalidateFrame() {
  if (!GetHandle()) return;
  const int cx = int(client_.cx), cy = int(client_.cy);
  RECT parts[] = {{0, 0, rowLabelWidth_ + 1, titleHeight_ + 1},
                  {cx - vBarWidth_, 0, cx, titleHeight_ + 1},
                  {cx - vBarWidth_, cy - hBarHeight_, cx, cy},
                  {0, cy - hBarHeight_, rowLabelWidth_ + 1, cy},
                  {0, 0, cx, 1},
                  {0, 0, 1, cy}};
  for (const RECT& r : parts) InvalidateRect(GetHandle(), &r, TRUE);
}

// With a title font height of 16, a client height of 300 and a horizontal bar of 17, H is 300 - 16
// - 4 - 17 = 263: the pane runs from 20 to 283, where the bar begins. cellHeight_ is 280, without
// the bar taken off, because VBarNeeded does that itself.
void GridControl::Layout() {
  const int cx = int(client_.cx), cy = int(client_.cy);
  const int hb = hBarShown_ ? hBarHeight_ : 0;
  const int vb = vBarShown_ ? vBarWidth_ : 0;
  const int T = titleFont_.Height();
  const int H = cy - T - 4 - hb;
  titleHeight_ = T + 3;
  cellWidth_ = cx - rowLabelWidth_ - 1;
  cellHeight_ = cy - T - 4;
  if (!GetHandle()) return;
  if (vBarShown_) {
    int g = 0;
    if (followLatestWindow_ && followLatestWanted && followLatestWindow_->GetHandle()) {
      RECT r{};
      GetWindowRect(followLatestWindow_->GetHandle(), &r);
      g = r.bottom - r.top;
      // The button takes its height g from the foot of the vertical bar. With T 16, H 263 and g 24
      // it starts at 260, and the bar runs from 20 to 261, one pixel over it.
      MoveWindow(followLatestWindow_->GetHandle(), cx - vb - 1, T + H - g + 5, vb, g, TRUE);
    }
    MoveWindow(vBar_->GetHandle(), cx - vb, titleHeight_ + 1, vb, std::max(H - g + 2, 0), TRUE);
  }
  if (hBarShown_) MoveWindow(hBar_->GetHandle(), rowLabelWidth_ + 1, cy - hb, std::max(cellWidth_ - vb, 0), hb, TRUE);
  MoveWindow(pane_->GetHandle(), rowLabelWidth_ + 1, titleHeight_ + 1, std::max(cellWidth_ - vb, 0), std::max(H, 0),
             TRUE);
  MoveWindow(rowNumbers_->GetHandle(), 1, titleHeight_ + 1, std::max(std::min(rowLabelWidth_, cx - vb), 0),
             std::max(H, 0), TRUE);
  MoveWindow(titleBar_->GetHandle(), rowLabelWidth_ + 1, 1, std::max(cellWidth_ - vb, 0), titleHeight_, TRUE);
  // The ranges come after the moves, because the horizontal page is measured against the pane's
  // new client width.
  if (vBarShown_) UpdateVScrollRange();
  if (hBarShown_) UpdateHScrollRange();
}

// A first row other than 0 asks for the bar even with vBarNever. Otherwise the height decides: 10
// rows of 20 fit in 200, but not in the 183 left by a 17-pixel horizontal bar. The product is
// 64-bit so that many rows don't overflow int.
bool GridControl::VBarNeeded() const {
  const int hb = hBarShown_ ? hBarHeight_ : 0;
  if (TopRow() != 0) return true;
  return std::int64_t(cellHeight_ - hb) < std::int64_t(pane_->RowHeight()) * RowCount() && !vBarNever;
}

bool GridControl::HBarNeeded() const {
  const int vb = vBarShown_ ? vBarWidth_ : 0;
  return (pane_->FirstColumn() != 0 || pane_->ColumnsExtent() > cellWidth_ - vb) && hBarAllowed;
}

// The vertical bar is decided first, with the horizontal bar as it was; the horizontal one then
// uses the new vBarShown_. Layout runs only if a bar appeared or went, so callers that change the
// row count, top row or columns also refresh the range themselves.
void GridControl::UpdateScrollBars(bool layout) {
  bool changed = false;
  bool v = VBarNeeded();
  if (v != vBarShown_) {
    vBarShown_ = v;
    changed = true;
    if (vBar_->GetHandle()) ShowWindow(vBar_->GetHandle(), v ? SW_SHOW : SW_HIDE);
    if (followLatestWindow_ && followLatestWanted && followLatestWindow_->GetHandle())
      ShowWindow(followLatestWindow_->GetHandle(), v ? SW_SHOW : SW_HIDE);
  }
  bool h = HBarNeeded();
  if (h != hBarShown_) {
    hBarShown_ = h;
    changed = true;
    if (hBar_->GetHandle()) ShowWindow(hBar_->GetHandle(), h ? SW_SHOW : SW_HIDE);
  }
  if (changed && layout) {
    Layout();
    InvalidateFrame();
  }
}

void GridControl::UpdateVScrollRange() {
  if (!VBarNeeded() || !vBar_->GetHandle()) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = std::max(RowCount() - 1, 0);
  // The page shrinks near the end. With 100 rows, 10 visible and row 95 on top it is 5, so the
  // highest position is 99 - 5 + 1 = 95; a page of 10 would hold the thumb at 90.
  info.nPage = UINT(std::max(std::min(RowCount() - TopRow(), VisibleRows()), 0));
  info.nPos = TopRow();
  vBar_->SetScrollInfo(info, true);
}

void GridControl::UpdateHScrollRange() {
  if (!HBarNeeded() || !hBar_->GetHandle()) return;
  const int width = pane_->ClientWidth();
  int page = 0;
  // Adds up the whole columns that fit, each with one extra pixel. Three columns of 100 in a pane
  // of 250 give 202, because the third would reach 303.
  for (int i = pane_->FirstColumn(); i < pane_->ColumnCount(); ++i) {
    int w = pane_->Column(i)->width + 1;
    if (page + w > width) break;
    page += w;
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = int(std::min<std::int64_t>(pane_->ColumnsExtent(), INT32_MAX));
  info.nPage = UINT(page);
  info.nPos = pane_->ScrollX();
  hBar_->SetScrollInfo(info, true);
}

void GridControl::MoveTopRow(int t) {
  pane_->SetFirstRow(t);
  if (vBar_->GetHandle()) vBar_->SetPosition(t);
  HWND labels = rowNumbers_->GetHandle();
  if (!labels) return;
  // The distance runs from the row the labels were last drawn at: from 10 to 13 at row height 20
  // it is -60, so the labels move up 60 pixels and the uncovered strip is invalidated. If it is 0
  // or at least the pane's height, the whole pane is invalidated.
  std::int64_t dy = std::int64_t(rowNumbers_->DrawnTopRow() - t) * pane_->RowHeight();
  RECT r{};
  GetClientRect(labels, &r);
  if (dy != 0 && (dy < 0 ? -dy : dy) < r.bottom - r.top)
    ScrollWindowEx(labels, 0, int(dy), nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
  else
    InvalidateRect(labels, nullptr, FALSE);
  rowNumbers_->SetDrawnTopRow(t);
  UpdateWindow(labels);
}

// A value below its base is ignored. With 100 rows, 20 visible and scrollPastEnd off, value 96 in
// base 1 asks for row 95 and gets row 80. A row already on top skips these limits and stays.
void GridControl::ScrollRowToTop(const GridIndex& row) {
  if (row.base < 0 || row.value < row.base) return;
  int t = row.value - row.base;
  const int current = TopRow();
  if (t != current) {
    const int n = RowCount();
    t = std::min(t, n - 1);
    if (!scrollPastEnd) t = std::min(t, std::max(n - VisibleRows(), 0));
  }
  t = std::max(t, 0);  // last: an empty table keeps row 0 on top
  if (t != current) MoveTopRow(t);
  UpdateScrollBars(true);
  UpdateVScrollRange();
}

// v is the last visible row's offset from the top. With row 10 on top and 20 of 100 rows visible
// it is 19, so value 51 in base 1 puts row 31 on top and row 50 last.
void GridControl::ScrollRowToBottom(const GridIndex& row) {
  if (!row.IsValid()) return;
  const int top = TopRow();
  const int v = std::min(top + VisibleRows(), RowCount()) - top - 1;
  if (row.value - row.base < v)
    ScrollRowToTop({row.base, row.base});
  else
    ScrollRowToTop({row.value - v, row.base});
}

void GridControl::ScrollRows(int n) { ScrollRowToTop({RowBase() + TopRow() + n, RowBase()}); }

bool GridControl::IsRowVisible(const GridIndex& row) const {
  const int r = row.value - row.base;
  return r >= TopRow() && r < std::min(TopRow() + VisibleRows(), RowCount());
}

// The empty table is left out first, because the clamp needs a lower bound no higher than its
// upper one. With 5 columns, value 9 in base 1 becomes index 4.
void GridControl::ScrollToColumn(const GridIndex& column) {
  const int count = pane_->ColumnCount();
  if (count == 0) return;
  const int base = ColumnBase();
  const int index = std::clamp(column.value, base, base + count - 1) - base;
  if (index == pane_->FirstColumn()) return;
  pane_->ScrollToColumn(index);
  if (hBar_->GetHandle()) hBar_->SetPosition(pane_->ScrollX());
  if (titleBar_->GetHandle()) InvalidateRect(titleBar_->GetHandle(), nullptr, FALSE);
  OnFirstColumnChanged({base + pane_->FirstColumn(), base});
}

int GridControl::ScrollColumns(int n) {
  const int count = pane_->ColumnCount();
  const int first = pane_->FirstColumn();
  const int target = count ? std::clamp(first + n, 0, count - 1) : 0;
  if (target == first) return first;
  ScrollToColumn({ColumnBase() + target, ColumnBase()});
  return 0;
}

void GridControl::ScrollToPixel(int x, bool snap) {
  const int count = pane_->ColumnCount();
  if (count == 0) return;
  int column = count - 1;
  for (int i = 0; i < count; ++i) {
    const GridColumn* c = pane_->Column(i);
    if (c->left <= x && x <= c->Right()) {
      column = i;
      break;
    }
  }
  SCROLLINFO info{};
  info.fMask = SIF_RANGE | SIF_PAGE;
  // When x plus the page reaches the end of the range, LastFirstColumn() replaces the column under
  // x: with nMax 1000 and page 300, from x 700 on.
  if (hBar_->GetScrollInfo(info) && x + int(info.nPage) >= info.nMax && column != count - 1)
    column = pane_->LastFirstColumn();
  if (column != pane_->FirstColumn()) {
    pane_->ScrollToColumn(column);
    if (titleBar_->GetHandle()) InvalidateRect(titleBar_->GetHandle(), nullptr, FALSE);
    OnFirstColumnChanged({ColumnBase() + pane_->FirstColumn(), ColumnBase()});
  }
  // With snap the thumb goes to the first column's left edge; otherwise it stays at x, even inside
  // a column.
  if (hBar_->GetHandle()) hBar_->SetPosition(snap ? pane_->Column(pane_->FirstColumn())->left : x);
}

bool GridControl::IsColumnVisible(const GridIndex& column) const {
  const int c = column.value - column.base;
  const int first = pane_->FirstColumn();
  return c >= first && c <= first + pane_->VisibleColumnCount();
}

void GridControl::RedrawCell(const GridCell& cell) {
  if (!cell.row.IsValid() || !cell.column.IsValid() || !pane_->GetHandle()) return;
  const int row = cell.row.value - cell.row.base;
  if (row < TopRow()) return;
  RECT r{};
  if (pane_->GetCellRect(row, cell.column.value - cell.column.base, &r)) InvalidateRect(pane_->GetHandle(), &r, FALSE);
}

// Repaints only the band between the old and new ends: going from 10 to 15 rows of 20 pixels at
// ScrollY 40 invalidates y 160 to 260. A value below the base counts as an empty table.
void GridControl::SetRowRange(const GridIndex& range) {
  const int count = std::max(range.value - range.base, 0);
  const int old = pane_->RowCount();
  if (count != old) {
    pane_->SetRowCount(count);
    const std::int64_t h = pane_->RowHeight();
    const std::int64_t from = std::min(old, count) * h - pane_->ScrollY();
    const std::int64_t to = std::max(old, count) * h - pane_->ScrollY();
    auto clampY = [](std::int64_t y) { return int(std::clamp<std::int64_t>(y, -1, 1 << 24)); };
    for (HWND w : {pane_->GetHandle(), rowNumbers_->GetHandle()}) {
      if (!w) continue;
      RECT r{0, clampY(from), 1 << 24, clampY(to)};
      InvalidateRect(w, &r, FALSE);
    }
    // When the top row no longer exists, the view goes back to the last full page, or to row 0 if
    // the remaining rows fit.
    if (count - 1 < TopRow()) ScrollRowToTop({RowBase() + std::max(count - VisibleRows(), 0), RowBase()});
  }
  UpdateVScrollRange();
  UpdateScrollBars(true);
}

void GridControl::SetColumnWidth(const GridIndex& column, int width) {
  GridColumn* c = pane_->Column(column.value - column.base);
  if (!c) return;
  // The pane takes an edge position, not a width. The width is read again for the notification,
  // after the pane has applied the change.
  pane_->MoveColumnEdge(c->index, c->left + width);
  if (pane_->GetHandle()) InvalidateRect(pane_->GetHandle(), nullptr, FALSE);
  if (titleBar_->GetHandle()) InvalidateRect(titleBar_->GetHandle(), nullptr, FALSE);
  OnColumnWidthChanged(column, c->width);
}

void GridControl::AddColumn(std::unique_ptr<GridColumn> column) {
  pane_->AppendColumn(std::move(column));
  UpdateScrollBars(true);
  UpdateHScrollRange();
}

void GridControl::RepaintAll() {
  // The children are named one by one, because with WS_CLIPCHILDREN invalidating the parent does
  // not reach them.
  for (HWND w : {GetHandle(), rowNumbers_->GetHandle(), pane_->GetHandle(), titleBar_->GetHandle()})
    if (w) InvalidateRect(w, nullptr, TRUE);
}

void GridControl::SetRowLabelWidth(int width) {
  rowLabelWidth_ = width;
  // The labels pane must store the width too, because EvWindowPosChanged reads it back from there.
  rowNumbers_->SetWidth(width);
  cellWidth_ = int(client_.cx) - rowLabelWidth_ - 1;
  UpdateScrollBars(false);
  Layout();
  RepaintAll();
}

int GridControl::MaxRowLabelLength() {
  GridRenderer* renderer = pane_->Renderer();
  std::size_t longest = 0;
  for (int i = 0; i < RowCount(); ++i) {
    std::wostringstream label;
    renderer->WriteRowLabel({RowBase() + i, RowBase()}, label);
    std::wstring text = label.str();
    // Counts characters up to the first null, which may come before the string's end.
    longest = std::max(longest, std::wcslen(text.c_str()));
  }
  return int(longest);
}

// A selected cell uses colour as its background, an unselected one as its text on white: red gives
// a red background with highlight text, or red text on white. Kind 2, a read-only column, has grey
// text either way. With noHighlight or printing the background stays white.
void GridControl::PrepareCell(HDC dc, const GridCell& cell, int kind, const COLORREF* colour) {
  const bool selected = selection_->Range().Contains(cell);
  const bool highlight = selected && !noHighlight && !printing;
  if (!noHighlight && !printing) SetBkColor(dc, selected ? (colour ? *colour : GetSysColor(COLOR_HIGHLIGHT)) : RGB(255, 255, 255));
  else SetBkColor(dc, RGB(255, 255, 255));
  COLORREF text;
  if (kind == 2)
    text = RGB(64, 64, 64);
  else if (!colour || highlight)
    text = highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0);
  else
    text = *colour;
  SetTextColor(dc, text);
}

void GridControl::WriteRowLabel(const GridIndex& row, std::wostream& out) {
  const int r = row.value - row.base;
  if (r < 0 || r >= RowCount()) return;
  if (!rendererLabels) {
    out << (r + 1);
    return;
  }
  GridRenderer* renderer = pane_->Renderer();
  // The grid can be its pane's own renderer; without the second test it would then call itself
  // without end.
  if (renderer && renderer != this) renderer->WriteRowLabel(row, out);
}

int GridControl::GetColumnKind(const GridCell& cell) {
  GridColumn* c = pane_->Column(cell.column.value - cell.column.base);
  if (!c) c = pane_->Column(0);
  if (!c) return 0;
  return c->readOnly ? 2 : c->editorKind;
}

// The flags choose the object type, and the editors' Transfer works only on its matching type.
// Without a data source or after a failed call, the flags are 1 and the text is empty.
std::unique_ptr<CellData> GridControl::GetCellData(const GridCell& cell) {
  int flags = 1;
  WYK::String text;
  if (data) {
    if (FAILED(data->GetCellFlags(dataFlags, ToPackedCell(cell), &flags))) flags = 1;
    IWYKString* rep = nullptr;
    if (SUCCEEDED(data->GetCellText(dataFlags, ToPackedCell(cell), &rep)) && rep) text.Attach(rep);
  }
  if (flags & kCellChoice) return std::make_unique<TVF_CellUint32Data>(ParseCellNumber(text.CStr()));
  return std::make_unique<TVF_CellStringData>(text);
}

// The state and the button change even when there is no handler or no data column to notify about.
void GridControl::CmShowLatestRow() {
  followLatest = !followLatest;
  if (followLatestWindow_) followLatestWindow_->SetPressed(followLatest);
  if (actions && HasDataColumns())
    actions->FollowLatestChanged(dataFlags, followLatest ? VARIANT_TRUE : VARIANT_FALSE);
}

}  // namespace TVF_Grid
