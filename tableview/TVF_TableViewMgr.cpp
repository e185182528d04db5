/*
 * Keeps the order and widths of the columns and stands between the client's table and the view.
 * The view receives this object as its data source and its action handler, so requests, clicks and
 * edits arrive in display columns, are translated through m_columnMap and go on to m_data or
 * m_actions. m_columnMap is indexed by display position, but m_widths by client column, so moving
 * a column leaves the widths alone. Create must come before calls such as SetBounds and
 * SelectCells, which return E_FAIL without a view. A layout may be loaded before Create, which
 * keeps it if it fits the client's columns.
 */
#include "tableview/TVF_TableViewMgr.h"

#include <algorithm>
#include <cstdint>

#include "foundation/WYKString.h"
#include "foundation/XWYK.h"

namespace {

// Shared by the whole process; Create falls back on it when the manager was constructed without a
// factory of its own.
TableViewFactory g_defaultFactory = nullptr;

// These must stay equal to kMainGridFlags and kSecondGridFlags in the view's header.
constexpr DWORD kMainGridDataFlags = 8;
constexpr DWORD kSecondGridDataFlags = 16;

// A stored width moved by the bias, in 64 bits and held to the int range: a
// stored width is kept as it was loaded, whatever it is.
int AddBias(std::int32_t width, int bias) {
  std::int64_t v = std::int64_t(width) + bias;
  return int(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// The count starts at one, so the creator already holds a reference and must release it.
TVF_TableViewMgr::TVF_TableViewMgr(TableViewFactory factory) : m_factory(factory) { m_dwRef = 1; }

TVF_TableViewMgr::~TVF_TableViewMgr() { DestroyView(); }

// Hands back the previous factory so that a caller can restore it. Views that already exist are
// not affected.
TableViewFactory TVF_TableViewMgr::SetDefaultViewFactory(TableViewFactory factory) {
  TableViewFactory before = g_defaultFactory;
  g_defaultFactory = factory;
  return before;
}

// Resets to the client's own order and the default width, dropping moved columns and stored
// widths: three columns give the map 0, 1, 2. Without data nothing is touched, so a layout loaded
// early survives.
void TVF_TableViewMgr::RebuildColumnMap() {
  if (!m_data) return;
  m_columnMap.clear();
  m_widths.clear();
  int count = ClientColumnCount();
  for (int d = 0; d < count; ++d) {
    m_columnMap.push_back(std::uint32_t(d));
    m_widths.push_back(m_defaultColumnWidth);
  }
}

// A failed call or a negative count reads as no columns, so callers can use the result as a size.
int TVF_TableViewMgr::ClientColumnCount() const {
  if (!m_data) return 0;
  int count = 0;
  if (FAILED(m_data->GetColumnCount(0, &count)) || count < 0) return 0;
  return count;
}

// An existing view decides this itself. Without one the client needs at least two columns: a count
// of 1 gives false.
bool TVF_TableViewMgr::HasDataColumns() const {
  if (m_view) return m_view->MainGridHasDataColumns();
  return ClientColumnCount() > 1;
}

// True only for a permutation of 0 to count - 1. With count 3, {2, 0, 1} fits, while {0, 0, 2}
// repeats a column and {0, 1, 3} names one out of range. With the size right and no repeats, no
// column can be absent.
bool TVF_TableViewMgr::MapFits(int count) const {
  if (m_columnMap.size() != std::size_t(count)) return false;
  std::vector<bool> seen(m_columnMap.size(), false);
  for (std::uint32_t id : m_columnMap) {
    if (id >= seen.size() || seen[id]) return false;
    seen[id] = true;
  }
  return true;
}

// The reverse of the map, found by a linear search. A column that is not there gives position 0
// along with false, so a caller that ignores the result works on the first display column.
bool TVF_TableViewMgr::FindDisplayPosition(std::uint32_t dataColumn, std::uint32_t* position) const {
  auto it = std::find(m_columnMap.begin(), m_columnMap.end(), dataColumn);
  if (it == m_columnMap.end()) {
    *position = 0;
    return false;
  }
  *position = std::uint32_t(it - m_columnMap.begin());
  return true;
}

// With the map {2, 0, 1}, display column 0 of row 5 becomes client column 2 of row 5. A column
// past the map comes back unchanged, which lets ToClientCell reject it by its number.
PackedCell TVF_TableViewMgr::ToDataCell(PackedCell cell) const {
  std::uint32_t column = PackedCellColumn(cell);
  if (!HasDataColumns() || column >= m_columnMap.size()) return cell;
  return MakePackedCell(m_columnMap[column], PackedCellRow(cell));
}

bool TVF_TableViewMgr::ToClientCell(PackedCell cell, PackedCell* out) const {
  *out = ToDataCell(cell);
  return PackedCellColumn(*out) < std::uint32_t(ClientColumnCount());
}

// Returns -1 both without a view and without the requested grid, so a result of 0 or more also
// tells callers that m_view is set.
int TVF_TableViewMgr::TargetGrid(UINT flags) const {
  if (!m_view) return -1;
  int grid = (flags & kTableSecondGrid) ? TVF_TableViewPort::kSecondGrid : TVF_TableViewPort::kMainGrid;
  return m_view->HasGrid(grid) ? grid : -1;
}

// m_view is cleared before the teardown so that a call coming back in meanwhile finds no view
// instead of one half destroyed.
void TVF_TableViewMgr::DestroyView() {
  if (!m_view) return;
  TVF_TableViewPort* view = m_view;
  m_view = nullptr;
  view->Teardown();
  delete view;
}

// ITableViewManager

HRESULT TVF_TableViewMgr::Create(UINT options, HWND parent, IDocument* context, IMessageHandler* parentHandler,
                                 ITableDataManager* data, ITableStoredRowInfo* rows,
                                 ITableUserActionHandler* actions, ITableCellMenu* cellMenu) {
  if (!parent || !data || !rows) return E_FAIL;
  TableViewFactory factory = m_factory ? m_factory : g_defaultFactory;
  if (!factory) return E_FAIL;
  TVF_TableViewPort* view = factory(parent, static_cast<ITableViewMgrInternal*>(this), context, parentHandler);
  if (!view) return E_FAIL;
  // The old view is replaced only after the new one exists, so a factory that fails leaves the old
  // one working.
  TVF_TableViewPort* old = m_view;
  m_view = view;
  if (old) {
    old->Teardown();
    delete old;
  }
  m_data = data;
  m_actions = actions;
  // Needs m_data, set just above, to count the columns. An order that still suits the client is
  // kept, whether loaded or left from an earlier view.
  if (!MapFits(ClientColumnCount())) RebuildColumnMap();
  // The row info and the cell menu go to the view directly, so their calls do not pass through the
  // column map here.
  return m_view->Init(options, static_cast<ITableDataManager*>(this), context, rows,
                      static_cast<ITableUserActionHandler*>(this), cellMenu);
}

HRESULT TVF_TableViewMgr::SetBounds(UINT /*flags*/, int x, int y, int width, int height, int rowLabelWidth,
                                    int defaultColumnWidth, int spare) {
  if (!m_view) return E_FAIL;
  // A changed default width resets the column order as well as the widths; an unchanged one leaves
  // both alone.
  if (defaultColumnWidth != m_defaultColumnWidth) {
    m_defaultColumnWidth = defaultColumnWidth;
    RebuildColumnMap();
  }
  m_view->Move(x, y, width, height);
  m_view->SetRowLabelWidth(rowLabelWidth);
  m_view->SetDefaultColumnWidth(defaultColumnWidth);
  m_view->SetSpare(spare);
  // The layout works from the sizes set above, so it follows them, and the columns are refreshed
  // last.
  m_view->Layout();
  m_view->RefreshColumns(m_view->MainColumnCount());
  return S_OK;
}

HRESULT TVF_TableViewMgr::Destroy() {
  DestroyView();
  return S_OK;
}

HRESULT TVF_TableViewMgr::ColumnCountChanged(UINT /*flags*/) {
  if (!m_view || !m_data) return E_FAIL;
  int n = ClientColumnCount();
  // With fewer columns the old order cannot be kept and starts afresh. With more, the new ones go
  // to the end: {1, 0} grown to four becomes {1, 0, 2, 3}.
  if (std::size_t(n) < m_columnMap.size()) {
    RebuildColumnMap();
  } else {
    while (m_columnMap.size() < std::size_t(n)) m_columnMap.push_back(std::uint32_t(m_columnMap.size()));
    // Growing the map does not prove it valid, since a loaded one may hold repeated or out of
    // range columns.
    if (!MapFits(n)) RebuildColumnMap();
  }
  // A layout saved without widths leaves the list short: those columns take the default.
  while (m_widths.size() < m_columnMap.size()) m_widths.push_back(m_defaultColumnWidth);
  return m_view->RefreshColumns(n);
}

// The cell is given in client columns. If its column has no display position, row and column both
// fall back to 0.
HRESULT TVF_TableViewMgr::RefreshCell(UINT /*flags*/, PackedCell cell) {
  if (!m_view) return E_FAIL;
  std::uint32_t position = 0;
  int row = FindDisplayPosition(PackedCellColumn(cell), &position) ? int(PackedCellRow(cell)) : 0;
  m_view->RedrawCell(TVF_TableViewPort::kMainGrid, row, int(position));
  if (m_view->HasGrid(TVF_TableViewPort::kSecondGrid) && m_view->GridShown(TVF_TableViewPort::kSecondGrid))
    m_view->RedrawCell(TVF_TableViewPort::kSecondGrid, row, int(position));
  return S_OK;
}

HRESULT TVF_TableViewMgr::SelectCells(UINT flags, UINT first, UINT end) {
  int grid = TargetGrid(flags);
  if (grid < 0) return E_FAIL;
  // Clearing is tested before the hidden-grid check, so a hidden second grid can still be cleared
  // but not selected in. For example first 0 with end 1 clears, first 1 with end 4 selects.
  if (end <= 1 || first >= end) {
    m_view->ClearSelection(grid);
    return S_OK;
  }
  if (grid == TVF_TableViewPort::kSecondGrid && !m_view->GridShown(grid)) return S_OK;
  m_view->SelectRows(grid, int(first), int(end));
  m_view->ScrollRowToTop(grid, int(first), m_view->RowBase(grid));
  // The first row is at the top by now; if the range is too tall for the window, this second
  // scroll favours its end over its start.
  if (!m_view->IsRowVisible(grid, int(end))) m_view->ScrollRowToBottom(grid, int(end));
  return S_OK;
}

HRESULT TVF_TableViewMgr::SelectCell(UINT flags, const TableColumnRange* range) {
  if (!range) return E_POINTER;
  int grid = TargetGrid(flags);
  if (grid < 0) return E_FAIL;
  if (grid == TVF_TableViewPort::kSecondGrid && !m_view->GridShown(grid)) return S_OK;
  std::uint32_t position = 0;
  // The result is ignored on purpose of the fallback: an unknown column leaves position at 0, the
  // first display column.
  FindDisplayPosition(std::uint32_t(range->column), &position);
  // The difference is taken in 64 bits because it could overflow an int, as with an end of
  // 2147483647 and a first of -1.
  if (std::int64_t(range->end) - range->first <= 0) {
    m_view->ClearSelection(grid);
  } else {
    m_view->SelectColumnRows(grid, int(position), range->first, range->end);
    if (!m_view->IsRowVisible(grid, range->end)) m_view->ScrollRowToBottom(grid, range->end);
  }
  m_view->ScrollToColumn(grid, int(position));
  return S_OK;
}

HRESULT TVF_TableViewMgr::SetOptions(UINT options) {
  if (!m_view) return E_FAIL;
  m_view->ApplyOptions(options);
  return S_OK;
}

HRESULT TVF_TableViewMgr::ExportToDataPad(UINT, UINT, UINT) {
  if (!m_view) return E_FAIL;
  return m_view->ExportToDataPad();
}

// The stream holds the version, the column count, the map, the widths from version 2 on, and an
// end mark. The column numbers are not checked here; Create and ColumnCountChanged do that through
// MapFits.
HRESULT TVF_TableViewMgr::LoadState(UINT /*flags*/, IPersistInStream* stream) {
  if (!stream) return E_POINTER;
  int version = 0;
  if (FAILED(stream->ReadInt(&version))) return E_FAIL;
  // The unsigned comparison also rejects negative versions, as -1 becomes 4294967295. This case
  // throws instead of returning an error, so callers must expect both.
  if (unsigned(version) > unsigned(kTableStateVersion)) throw XWYK(WYK_E_OLDDLL);

  // Read whole before anything is replaced, growing one value at a time: a
  // count in the stream is never trusted for a size.
  int count = 0;
  if (FAILED(stream->ReadInt(&count)) || count < 0) return E_FAIL;
  std::vector<std::uint32_t> map;
  std::vector<std::int32_t> widths;
  for (int i = 0; i < count; ++i) {
    int id = 0;
    if (FAILED(stream->ReadInt(&id))) return E_FAIL;
    map.push_back(std::uint32_t(id));
  }
  if (version > 1 && count > 0) {
    for (int i = 0; i < count; ++i) {
      int width = 0;
      if (FAILED(stream->ReadInt(&width))) return E_FAIL;
      widths.push_back(width);
    }
  }
  int end = 0;
  if (FAILED(stream->ReadInt(&end)) || end != kTableStateEnd) return E_FAIL;
  // Reached only after the end mark matched, so a failed load leaves the present layout intact. A
  // version without widths leaves m_widths empty.
  m_columnMap = std::move(map);
  m_widths = std::move(widths);
  return S_OK;
}

HRESULT TVF_TableViewMgr::SaveState(UINT /*flags*/, IPersistOutStream* stream) {
  if (!stream) return E_POINTER;
  std::size_t n = m_columnMap.size();
  stream->WriteInt(kTableStateVersion);
  stream->WriteInt(int(n));
  for (std::uint32_t id : m_columnMap) stream->WriteInt(int(id));
  // Widths are written as stored, bias included, in client column order. Exactly n are written,
  // with the default for any that are absent, because the reader expects as many widths as map
  // entries.
  for (std::size_t d = 0; d < n; ++d) stream->WriteInt(d < m_widths.size() ? m_widths[d] : m_defaultColumnWidth);
  stream->WriteInt(kTableStateEnd);
  return S_OK;
}

// Does nothing while the latest row is being followed. Of 100 rows, row 40 is scrolled to the top,
// row 0 causes no scrolling, and -1 or 100 goes to the bottom.
HRESULT TVF_TableViewMgr::ShowRow(UINT flags, int row) {
  if (m_followLatest) return S_OK;
  int grid = TargetGrid(flags);
  if (grid < 0) return E_FAIL;
  int rows = m_view->RowCount(grid);
  if (row >= 0 && row < rows) {
    if (row > 0) m_view->ScrollRowToTop(grid, row, m_view->RowBase(grid));
  } else {
    m_view->ScrollRowToBottom(grid, rows);
  }
  return S_OK;
}

HRESULT TVF_TableViewMgr::SetFollowLatest(VARIANT_BOOL on) {
  // Any non-zero value counts as on, including VARIANT_TRUE, which is -1. The setting is kept even
  // without a view, as ShowRow reads it.
  m_followLatest = (on & 0xFFFF) != 0;
  if (m_view) m_view->SetFollowLatest(m_followLatest);
  return S_OK;
}

HRESULT TVF_TableViewMgr::ExportCsv(IWYKString* path) {
  if (!m_view) return E_FAIL;
  return m_view->ExportCsv(path);
}

HRESULT TVF_TableViewMgr::CreatePrintout(UINT flags, INUXPrintout** printout) {
  if (!printout) return E_POINTER;
  *printout = nullptr;
  if (!m_view) return E_FAIL;
  return m_view->CreatePrintout((flags & kTableSecondGrid) ? kSecondGridDataFlags : kMainGridDataFlags, printout);
}

// ITableViewManagerMac

HRESULT TVF_TableViewMgr::DisplayToDataCell(UINT /*flags*/, PackedCell cell, PackedCell* out) {
  if (!out) return E_POINTER;
  *out = ToDataCell(cell);
  return S_OK;
}

// A client column with no display position gives 0 and still S_OK, so the return code does not
// report it.
HRESULT TVF_TableViewMgr::DataToDisplayCell(UINT /*flags*/, PackedCell cell, PackedCell* out) {
  if (!out) return E_POINTER;
  std::uint32_t position = 0;
  *out = FindDisplayPosition(PackedCellColumn(cell), &position) ? MakePackedCell(position, PackedCellRow(cell)) : 0;
  return S_OK;
}

// ITableViewMgrInternal

HRESULT TVF_TableViewMgr::MoveColumn(UINT /*flags*/, UINT from, UINT to) {
  // This check also rules out an empty map, without which size() - 1 in the next test would wrap
  // around.
  if (from >= m_columnMap.size()) return E_FAIL;
  if (to > m_columnMap.size() - 1) return E_INVALIDARG;
  std::uint32_t id = m_columnMap[from];
  // The target is the position after removal: moving 0 to 2 in {0, 1, 2, 3} leaves {1, 2, 3} and
  // then gives {1, 2, 0, 3}.
  m_columnMap.erase(m_columnMap.begin() + from);
  m_columnMap.insert(m_columnMap.begin() + to, id);
  return S_OK;
}

// The column is a display position, translated to reach its width. The default is stored first, so
// the caller has a usable value even when E_FAIL follows; the bias added by SetColumnWidth is
// taken off again.
HRESULT TVF_TableViewMgr::GetColumnWidth(UINT /*flags*/, UINT column, int* width) {
  if (!width) return E_POINTER;
  *width = m_defaultColumnWidth;
  if (!HasDataColumns()) return S_OK;
  if (column >= m_widths.size() || column >= m_columnMap.size()) return E_FAIL;
  std::uint32_t d = m_columnMap[column];
  if (d >= m_widths.size()) return E_FAIL;
  *width = AddBias(m_widths[d], -kWidthBias);
  return S_OK;
}

// Stores the width with the bias under the client column, so it stays with the column when that
// moves. Without data columns the width is dropped and S_OK returned.
HRESULT TVF_TableViewMgr::SetColumnWidth(UINT /*flags*/, UINT column, int width) {
  if (!HasDataColumns()) return S_OK;
  if (column >= m_widths.size() || column >= m_columnMap.size()) return E_FAIL;
  std::uint32_t d = m_columnMap[column];
  if (d >= m_widths.size()) return E_FAIL;
  m_widths[d] = AddBias(width, kWidthBias);
  return S_OK;
}

// ITableUserActionHandler

HRESULT TVF_TableViewMgr::SelectionChanged(DWORD flags, const TableSelectionItem* items, UINT count) {
  if (!ForwardsActions()) return S_OK;
  // The columns are translated in a copy, leaving the caller's array untouched. An empty selection
  // is passed on as a null pointer with count 0.
  std::vector<TableSelectionItem> mapped;
  if (items) mapped.assign(items, items + count);
  for (TableSelectionItem& item : mapped)
    if (item.column < m_columnMap.size()) item.column = m_columnMap[item.column];
  return m_actions->SelectionChanged(flags, mapped.empty() ? nullptr : mapped.data(), UINT(mapped.size()));
}

// The client gets the cell in its own columns and, as the last argument, the display column that
// was clicked. A cell outside its columns is dropped with S_OK, as in SetCellText and CellEdit.
HRESULT TVF_TableViewMgr::CellClicked(DWORD flags, PackedCell cell, UINT /*gridColumn*/) {
  if (!ForwardsActions()) return S_OK;
  PackedCell data = 0;
  if (!ToClientCell(cell, &data)) return S_OK;
  return m_actions->CellClicked(flags, data, PackedCellColumn(cell));
}

HRESULT TVF_TableViewMgr::SetCellText(DWORD flags, PackedCell cell, IWYKString* text) {
  if (!ForwardsActions()) return S_OK;
  PackedCell data = 0;
  if (!ToClientCell(cell, &data)) return S_OK;
  return m_actions->SetCellText(flags, data, text);
}

HRESULT TVF_TableViewMgr::CellEdit(DWORD flags, UINT code, PackedCell cell, int value) {
  if (!ForwardsActions()) return S_OK;
  PackedCell data = 0;
  if (!ToClientCell(cell, &data)) return S_OK;
  return m_actions->CellEdit(flags, code, data, value);
}

HRESULT TVF_TableViewMgr::FollowLatestChanged(DWORD flags, VARIANT_BOOL on) {
  if (!ForwardsActions()) return S_OK;
  return m_actions->FollowLatestChanged(flags, on);
}

// ITableDataManager

HRESULT TVF_TableViewMgr::GetCellText(DWORD flags, PackedCell cell, IWYKString** text) {
  if (!text) return E_POINTER;
  PackedCell data = 0;
  // Cells the client does not have read as an empty string instead of an error. The added
  // reference belongs to the caller and outlives the local string.
  if (!HasDataColumns() || (m_data && !ToClientCell(cell, &data))) {
    WYK::String empty;
    *text = empty.Rep();
    (*text)->AddRef();
    return S_OK;
  }
  if (!m_data) return E_FAIL;
  return m_data->GetCellText(flags, data, text);
}

HRESULT TVF_TableViewMgr::GetCellFlags(DWORD flags, PackedCell cell, int* cellFlags) {
  if (!cellFlags) return E_POINTER;
  PackedCell data = 0;
  // The same cells for which GetCellText returns empty text get the fixed value 1 here, without
  // asking the client.
  if (!HasDataColumns() || (m_data && !ToClientCell(cell, &data))) {
    *cellFlags = 1;
    return S_OK;
  }
  if (!m_data) return E_FAIL;
  return m_data->GetCellFlags(flags, data, cellFlags);
}

// Passed straight through, since reordering the columns does not change how many there are.
HRESULT TVF_TableViewMgr::GetColumnCount(DWORD flags, int* count) {
  return m_data ? m_data->GetColumnCount(flags, count) : E_FAIL;
}

HRESULT TVF_TableViewMgr::GetTitle(DWORD flags, IWYKString** title) {
  return m_data ? m_data->GetTitle(flags, title) : E_FAIL;
}

HRESULT TVF_TableViewMgr::GetName(DWORD flags, IWYKString** name) {
  return m_data ? m_data->GetName(flags, name) : E_FAIL;
}
