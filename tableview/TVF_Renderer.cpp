/*
 * Turns a client's cells into grid columns, row counts and painted text. Attach supplies the data
 * source and builds the pixel map; Refresh then rebuilds the columns and the row range from them,
 * and PaintColumn draws one column at a time, reading text and flags cell by cell. Display columns
 * count from 0, while client columns are firstColumn_ higher. BeginPrintRange and EndPrintRange
 * bracket a printout of selected rows, which PaintColumn maps back to their real place in the
 * table.
 */
#include "tableview/TVF_Renderer.h"

#include <algorithm>

#include "platform/owl/dc.h"
#include "tableview/GridColumn.h"
#include "tableview/GridControl.h"
#include "tableview/GridPane.h"
#include "tableview/TVF_PixMap.h"

using namespace TVF_Grid;

namespace {
constexpr LONG kDestroying = -1073741823;
}

TVF_Renderer::TVF_Renderer(GridControl& grid)
    : grid_(&grid), firstRow_(grid.RowBase()), firstColumn_(grid.ColumnBase()) {
  OWL::TScreenDC screen;
  CreateGridFont(boldFont_, screen, true);
}

TVF_Renderer::~TVF_Renderer() = default;

ULONG TVF_Renderer::AddRef() { return ULONG(++refs_); }

ULONG TVF_Renderer::Release() {
  LONG n = --refs_;
  if (n == 0) {
    refs_ = kDestroying;  // releases during destruction do nothing
    delete this;
    return 0;
  }
  return ULONG(n < 0 ? 0 : n);
}

void TVF_Renderer::Attach(ITableViewMgrInternal* manager, ITableDataManager* data, IUnknown* rows, DWORD dataFlags) {
  manager_ = manager;
  data_ = data;
  rows_ = rows;
  dataFlags_ = dataFlags;
  // A new map starts with no reference: the holder takes the first one and
  // releases the previous map.
  pixMap_ = static_cast<IRecordDataPixMap*>(new TVF_PixMap(rows, firstRow_, firstColumn_, dataFlags));
}

// From here CellText gives empty text, CellFlags gives 1 and PaintColumn draws nothing, until
// Attach is called again.
void TVF_Renderer::Detach() {
  data_ = nullptr;
  pixMap_.Release();
}

WYK::String TVF_Renderer::CellText(PackedCell cell) const {
  WYK::String text;
  IWYKString* rep = nullptr;
  if (data_ && SUCCEEDED(data_->GetCellText(dataFlags_, cell, &rep)) && rep) text.Attach(rep);
  return text;
}

int TVF_Renderer::CellFlags(PackedCell cell) const {
  int flags = 1;
  if (!data_ || FAILED(data_->GetCellFlags(dataFlags_, cell, &flags))) return 1;
  return flags;
}

// The interface is queried afresh and released on each call, so no reference to the client's rows
// is kept here. A failed or negative count becomes 0.
int TVF_Renderer::StoredRowCount() const {
  if (!rows_) return 0;
  ITableStoredRowInfo* info = nullptr;
  int count = 0;
  if (SUCCEEDED(rows_->QueryInterface(uuidof<ITableStoredRowInfo>(), reinterpret_cast<void**>(&info))) && info) {
    if (FAILED(info->GetStoredRowCount(dataFlags_, &count))) count = 0;
    info->Release();
  }
  return std::max(count, 0);
}

void TVF_Renderer::Refresh() {
  if (!grid_) return;
  int count = 0;
  if (!data_ || FAILED(data_->GetColumnCount(dataFlags_, &count))) count = 0;
  columnRange_ = {count, firstColumn_};
  // SyncColumns only appends columns that the pane lacks, so the old ones must go first for titles
  // and widths to be read again.
  grid_->Pane().RemoveAllColumns();
  SyncColumns(columnRange_);
  // A client with nothing beyond its leading columns still gets one untitled column, so the grid
  // isn't left without any.
  if (count == firstColumn_) grid_->AddColumn(std::make_unique<UniformGridColumn>(*grid_, 0, WYK::String(), defaultWidth_));
  LONGLONG extent = 0;
  if (pixMap_) {
    pixMap_->SetOption(0);  // dirty: the stored rows are read again
    if (FAILED(pixMap_->GetTotalExtent(&extent))) extent = 0;
  }
  // The range's value is the end row, header rows included: 10 data rows under 1 header row give
  // {11, 1}. The clamp keeps the sum within an int.
  grid_->SetRowRange({firstRow_ + int(std::clamp<LONGLONG>(extent, 0, INT32_MAX - firstRow_)), firstRow_});
  if (grid_->GetHandle()) grid_->RepaintAll();
}

void TVF_Renderer::SyncColumns(const GridIndex& range) {
  if (!grid_) return;
  // A range of {4, 1} gives 3 display columns, 0 to 2, which are the client's columns 1 to 3.
  const int n = std::max(range.value - range.base, 0);  // a table without columns has none
  entries_.resize(std::size_t(n));
  bool appended = false;
  for (int i = grid_->Pane().ColumnCount(); i < n; ++i) {
    int width = defaultWidth_;
    if (!manager_ || FAILED(manager_->GetColumnWidth(0, UINT(i + firstColumn_), &width))) width = defaultWidth_;
    width = std::clamp(width, GridColumn::kMinimumWidth, 0x7FFF);  // stored widths are not trusted
    WYK::String title = GetColumnTitle(i);
    auto column = std::make_unique<UniformGridColumn>(*grid_, i, title, width);
    column->title = title;
    column->shortTitle = title;
    grid_->AddColumn(std::move(column));
    appended = true;
  }
  if (appended && grid_->GetHandle()) InvalidateRect(grid_->GetHandle(), nullptr, FALSE);
}

WYK::String TVF_Renderer::GetColumnTitle(int column) {
  // Row 0 of the client's table holds the headers; a header cell counts as a title only when it is
  // flagged bold.
  const PackedCell header = MakePackedCell(std::uint32_t(column + firstColumn_), 0);
  if (CellFlags(header) & kCellBold) return CellText(header);
  return WYK::String();
}

bool TVF_Renderer::PaintColumn(HDC dc, const ColumnPlacement& place, RowPosCursor& cursor, GridIndex* endRow,
                               int* widest, int* lowest) {
  if (!grid_) return true;
  const int d = place.column + firstColumn_;
  if (place.column >= ColumnEntries()) return true;
  RECT rect{place.left, 0, place.right, 0};
  if (!cursor.HasMore()) return true;
  const int base = grid_->RowBase();
  int m = StoredRowCount();
  const bool printing = grid_->printing;
  if (printing) {
    // On paper, trailing rows whose first data column is a placeholder are dropped from the rows
    // that get text; a column whose first data row is a placeholder is left out altogether.
    while (m > 0 && (CellFlags(MakePackedCell(std::uint32_t(firstColumn_), std::uint32_t(m - firstRow_))) & kCellPlaceholder))
      --m;
    if (CellFlags(MakePackedCell(std::uint32_t(d), std::uint32_t(firstRow_))) & kCellPlaceholder) return true;
  }
  int start = cursor.index;
  int end = endRow ? endRow->value : cursor.count;
  const GridRange& selection = grid_->Selection().Range();
  if (printing && selection.IsValid() && !grid_->wholeTablePrinting) {
    // The page's rows, counted from the selection's first row and bounded by it.
    const int offset = start - base;
    start = selection.firstRow.value + offset;
    end = std::min(selection.endRow.value, selection.firstRow.value + (end - base));
    if (endRow) endRow->value = end;
  }
  if (start >= end) return true;
  if (!pixMap_) return true;
  PixBlockOffset at{};
  LONGLONG blockEnd = 0;
  if (pixMap_->FindBlock(LONGLONG(start - base), &at, &blockEnd) != S_OK) return true;
  int columnCount = 0;
  if (!data_ || FAILED(data_->GetColumnCount(dataFlags_, &columnCount))) columnCount = 0;
  for (int row = start; row < end && cursor.HasMore(); ++row) {
    rect.top = int(cursor.top);
    // One pixel less than the row, so the opaque text background leaves the row's last line
    // untouched.
    rect.bottom = int(cursor.bottom) - 1;
    const GridCell cell{{row, base}, {d, firstColumn_}};
    const int kind = grid_->GetColumnKind(cell);
    grid_->PrepareCell(dc, cell, kind, nullptr);
    WYK::String text;
    int flags = 1;
    // Rows past the stored ones and columns the client no longer has are still drawn, as blank
    // cells, which clears what was there. They don't count towards lowest.
    if (row < m && d < columnCount) {
      if (lowest) *lowest = std::max(*lowest, int(rect.bottom));
      const PackedCell packed = MakePackedCell(std::uint32_t(d), std::uint32_t(row));
      text = CellText(packed);
      flags = CellFlags(packed);
    }
    if (flags & kCellHidden) text = WYK::String();
    // A choice cell's text is a number that looks up a channel title. The title is shown only with
    // kCellKeepChoiceText, otherwise the cell is blank; a placeholder shows the prompt in either
    // case.
    if (flags & kCellChoice) {
      const int index = ParseCellNumber(text.CStr());
      WYK::String choice;
      if (index != kCellNotANumber && index >= 0) {
        auto it = grid_->channelTitles.find(unsigned(index));
        if (it != grid_->channelTitles.end()) choice = it->second;
      }
      text = choice;
      if (!(flags & kCellKeepChoiceText)) text = WYK::String();
      if (flags & kCellPlaceholder) text = WYK::String(L"<Select Channel>");
    }
    if (flags & kCellIndented) {
      WYK::String indented(L"   ");
      indented.Append(text);
      text = indented;
    }
    // The cell is prepared a second time, now with the error colour, and this must come before the
    // text is drawn.
    if (flags & kCellError) {
      const COLORREF error = kGridErrorColour;
      grid_->PrepareCell(dc, cell, kind, &error);
    }
    // Comes last so that it also removes the prompt and the indent set above.
    if (printing && (flags & kCellPlaceholder)) text = WYK::String();
    const int width = DrawCellText(dc, rect, text, flags);
    if (widest) *widest = std::max(*widest, width);
    cursor.Next();
  }
  return true;
}

int TVF_Renderer::DrawCellText(HDC dc, const RECT& rect, const WYK::String& text, int flags) {
  if (flags & kCellPlaceholder) SetTextColor(dc, RGB(128, 128, 128));
  const bool printing = grid_ && grid_->printing;
  // Bold applies only when kCellBold is the one bit set among those in the mask. When printing,
  // the font already selected in the device context stays.
  if ((flags & 0x190) == kCellBold) {
    if (!printing) SelectObject(dc, boldFont_.Handle());
  } else if (!printing && grid_) {
    SelectObject(dc, grid_->GridFontObj().Handle());
  }
  SetTextAlign(dc, 0);
  ExtTextOutW(dc, rect.left, rect.top, ETO_OPAQUE | ETO_CLIPPED, &rect, text.CStr(), UINT(text.GetLength()), nullptr);
  // Measures the whole text, not the part clipped to the cell, so that PaintColumn can report the
  // widest text through widest.
  SIZE extent{0, 0};
  GetTextExtentPoint32W(dc, text.CStr(), text.GetLength(), &extent);
  return extent.cx;
}

void TVF_Renderer::PrepareCell(HDC dc, const GridCell& cell, int kind, const COLORREF* colour) {
  if (grid_) grid_->PrepareCell(dc, cell, kind, colour);
}

void TVF_Renderer::DecorateCell(HDC dc, const GridCell& cell, const RECT& rect, bool selected) {
  if (grid_) grid_->DecorateCell(dc, cell, rect, selected);
}

// The label is the text of the client's column 0 in that row. A NUL character follows it in the
// stream, even when the label is empty.
void TVF_Renderer::WriteRowLabel(const GridIndex& row, std::wostream& out) {
  const PackedCell packed = MakePackedCell(0, std::uint32_t(row.value));
  WYK::String text = CellText(packed);
  if (!text.IsEmpty() && (CellFlags(packed) & kCellIndented)) out << L"   ";
  out << text.CStr() << L'\0';
}

void TVF_Renderer::BeginPrintRange() {
  // −1 means that nothing was saved, which makes EndPrintRange do nothing.
  savedPrintRange_[0] = savedPrintRange_[1] = -1;
  if (!grid_) return;
  const GridRange& selection = grid_->Selection().Range();
  if (!selection.IsValid() || grid_->wholeTablePrinting) return;
  savedPrintRange_[0] = firstRow_ + grid_->Pane().RowCount();
  savedPrintRange_[1] = firstRow_;
  // Rows 5 to 8 selected (end 9) over base 1 give the range {5, 1}, that is 4 rows counted from
  // the base. PaintColumn adds the selection's first row back.
  grid_->SetRowRange({firstRow_ + (selection.endRow.value - selection.firstRow.value), firstRow_});
}

void TVF_Renderer::EndPrintRange() {
  if (grid_ && savedPrintRange_[0] >= 0 && savedPrintRange_[1] >= 0)
    grid_->SetRowRange({savedPrintRange_[0], savedPrintRange_[1]});
  savedPrintRange_[0] = savedPrintRange_[1] = -1;
}
