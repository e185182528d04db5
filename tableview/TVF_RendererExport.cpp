// The renderer's exports: a grid's rows as text and into the host's data pad.
#include <algorithm>
#include <atomic>
#include <new>
#include <string_view>
#include <vector>

#include "foundation/StringOutParam.h"
#include "platform/host/IDataPad.h"
#include "platform/win32/memstatus.h"
#include "tableview/GridCellData.h"
#include "tableview/GridControl.h"
#include "tableview/TVF_Renderer.h"
#include "tableview/TableProgress.h"

using TVF_Grid::GridIndex;

namespace {

constexpr int kDataPadColumnsScanned = 26;
constexpr int kDataPadRowLimit = 0x100000;
constexpr std::uint64_t kBytesPerCell = 20;

// Progress values with file scope, one for each kind of export, so all renderers share them.
std::atomic<int> g_copyPercent{-1};
std::atomic<int> g_dataPadPercent{-1};

// The rows and columns an export takes.
struct ExportRange {
  // Stored row numbers with endRow exclusive. Row 0 holds the headers, so data starts at 1.
  int firstRow = 0;
  int endRow = 0;
  std::vector<int> columns;   // display columns, in order
  int allColumns = 0;         // before a selection's columns are applied
};

namespace tvfexport {

// Turns the requested range into one that lies within the stored rows. With 11 stored rows, two
// invalid bounds give 1 to 11, that is 10 rows; 5 to 20 becomes 5 to 11; a start of 15 gives an
// empty range.
ExportRange Resolve(const TVF_Renderer& renderer, const GridIndex& first, const GridIndex& end, bool leading) {
  ExportRange r;
  const int stored = renderer.StoredRowCount();
  const int base = 1;
  if (!first.IsValid() && !end.IsValid()) {
    r.firstRow = base;
    r.endRow = stored;
  } else {
    r.firstRow = std::max(first.IsValid() ? first.value : base, base);
    r.endRow = std::min(end.IsValid() ? end.value : stored, stored);
  }
  if (r.endRow < r.firstRow) r.endRow = r.firstRow;
  int count = 0;
  if (!renderer.Data() || FAILED(renderer.Data()->GetColumnCount(renderer.DataFlags(), &count))) count = 0;
  const int firstColumn = leading ? 0 : 1;
  for (int c = firstColumn; c < count; ++c) r.columns.push_back(c);
  r.allColumns = int(r.columns.size());
  TVF_Grid::GridControl* grid = renderer.Grid();
  // Outside row mode a valid selection replaces the column list, so the leading column is then
  // written only if it is selected. Of 4 client columns, a selection of 2 to 4 (end exclusive)
  // leaves 2 and 3, while allColumns keeps its earlier count.
  if (grid && !grid->rowMode && grid->Selection().Range().IsValid()) {
    const auto& s = grid->Selection().Range();
    r.columns.clear();
    for (int c = std::max(s.firstColumn.value, 0); c < std::min(s.endColumn.value, count); ++c) r.columns.push_back(c);
  }
  return r;
}

// Applies the same bold test as GetColumnTitle, but takes the client's column number, with no
// offset to add.
WYK::String HeaderText(const TVF_Renderer& renderer, int column) {
  const PackedCell cell = MakePackedCell(std::uint32_t(column), 0);
  if (!(renderer.CellFlags(cell) & TVF_Grid::kCellBold)) return WYK::String();
  return renderer.CellText(cell);
}

// Gives the plain text, without the indent or the prompt that painting adds. Negative flags give
// an empty text, and so does a choice cell whose number is invalid, has no title or can't be
// looked up because the grid is gone.
WYK::String DataText(const TVF_Renderer& renderer, int row, int column) {
  const PackedCell cell = MakePackedCell(std::uint32_t(column), std::uint32_t(row));
  WYK::String text = renderer.CellText(cell);
  if (text.IsEmpty()) return text;
  const int flags = renderer.CellFlags(cell);
  if (flags < 0) return WYK::String();
  if (flags & TVF_Grid::kCellChoice) {
    const int index = TVF_Grid::ParseCellNumber(text.CStr());
    if (index == TVF_Grid::kCellNotANumber || index < 0 || !renderer.Grid()) return WYK::String();
    auto it = renderer.Grid()->channelTitles.find(unsigned(index));
    return it != renderer.Grid()->channelTitles.end() ? it->second : WYK::String();
  }
  return text;
}

}  // namespace tvfexport
}  // namespace

void TVF_Renderer::WriteText(std::wostream& out, const GridIndex& first, const GridIndex& end, bool leadingColumn,
                             bool header, const WYK::String& separator, bool quoting) {
  TableProgress progress(L"Copying", g_copyPercent);
  const ExportRange r = tvfexport::Resolve(*this, first, end, leadingColumn);
  const std::wstring_view sep(separator.CStr(), std::size_t(separator.GetLength()));
  auto cell = [&](const WYK::String& text) {
    const std::wstring_view t(text.CStr(), std::size_t(text.GetLength()));
    // An empty separator is skipped because a search for it would succeed in every text and quote
    // every cell.
    const bool quote = quoting && ((!sep.empty() && t.find(sep) != std::wstring_view::npos) ||
                                   t.find_first_of(L"\"\r\n") != std::wstring_view::npos);
    if (!quote) {
      out << t;
      return;
    }
    out << L'"';
    // Quotes inside the text are doubled: say "hi" becomes "say ""hi""".
    for (wchar_t ch : t) {
      if (ch == L'"') out << L'"';
      out << ch;
    }
    out << L'"';
  };
  auto line = [&](auto cellText) {
    for (std::size_t i = 0; i < r.columns.size(); ++i) {
      cell(cellText(r.columns[i]));
      if (i + 1 < r.columns.size()) out << sep;
    }
    out << L"\r\n";
  };
  // Without columns each row would come out as a bare line break.
  if (r.columns.empty()) return;
  if (header) line([&](int c) { return tvfexport::HeaderText(*this, c); });
  const long long stored = StoredRowCount();
  long long done = 0;
  for (int row = r.firstRow; row < r.endRow; ++row) {
    line([&](int c) { return tvfexport::DataText(*this, row, c); });
    ++done;
    // Progress is measured against all stored rows, not against the range. A false Step ends the
    // export, and the lines already written stay in the stream.
    if (!progress.Step(done, stored) || done >= stored) break;
  }
}

HRESULT TVF_Renderer::AddToDataPad(IDataPad* pad, const GridIndex& first, const GridIndex& end, bool leadingColumn,
                                   bool header) {
  if (!pad) return S_FALSE;
  // Running out of memory in the strings or the column list is turned into a result code and
  // doesn't leave as an exception.
  try {
    const ExportRange r = tvfexport::Resolve(*this, first, end, leadingColumn);
    // The memory check, in 64 bits.
    if (SetProcessWorkingSetSize(GetCurrentProcess(), SIZE_T(-1), SIZE_T(-1))) {
      MEMORYSTATUSEX status{};
      status.dwLength = sizeof status;
      if (GlobalMemoryStatusEx(&status)) {
        // One row is added for the header, whether or not it was asked for, and allColumns counts
        // even when a selection narrows the columns. 1000 rows of 5 columns need 1001 × 5 × 20 =
        // 100,100 bytes. If either system call above fails, the check is skipped.
        const std::uint64_t rows = std::uint64_t(std::max(0, r.endRow - r.firstRow) + 1);
        const std::uint64_t needed = rows * std::uint64_t(std::max(0, r.allColumns)) * kBytesPerCell;
        if (status.ullAvailVirtual < needed) return E_OUTOFMEMORY;
      }
    }
    TableProgress progress(L"Adding to Data Pad", g_dataPadPercent);

    // The first free row: the second of two empty rows in a row, an empty row
    // being empty in every column scanned and every column written.
    const int scanned = std::max<int>(kDataPadColumnsScanned, int(r.columns.size()));
    auto rowEmpty = [&](int row) {
      for (int c = 0; c < scanned; ++c) {
        WYK::String text;
        pad->GetCellText(0, 0, row, c, WYK::StringOutParam(text));
        if (!text.IsEmpty()) return false;
      }
      return true;
    };
    // If rows 0 to 4 hold text and 5 and 6 are empty, j stops at 6, which leaves row 5 blank
    // between old and new data. On an empty pad it stops at 1.
    int j = 0;
    bool lastEmpty = false;
    for (; j < kDataPadRowLimit; ++j) {
      const bool empty = rowEmpty(j);
      if (empty && lastEmpty) break;
      lastEmpty = empty;
    }
    // No two empty rows in a row were found, and nothing has been written yet.
    if (j >= kDataPadRowLimit) return S_FALSE;

    auto put = [&](int row, int column, const WYK::String& text) {
      pad->SetCellText(0, 0, row, column, text.Rep(), VARIANT_TRUE);
    };
    if (header) {
      for (std::size_t i = 0; i < r.columns.size(); ++i) put(j, int(i), tvfexport::HeaderText(*this, r.columns[i]));
      ++j;
    }
    const long long stored = StoredRowCount();
    long long done = 0;
    for (int row = r.firstRow; row < r.endRow; ++row) {
      // The rows already put into the pad stay there.
      if (j >= kDataPadRowLimit) return S_FALSE;
      for (std::size_t i = 0; i < r.columns.size(); ++i) put(j, int(i), tvfexport::DataText(*this, row, r.columns[i]));
      ++j;
      ++done;
      if (!progress.Step(done, stored) || done >= stored) break;
    }
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
