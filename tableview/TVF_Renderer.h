// The table view's renderer: reads a client's cell texts and flags (through
// the table view manager), builds the grid's columns from the client's column
// count, keeps the grid's row range in step with the client's stored rows
// through a row-block pixel map, and paints one column of visible cells at a
// time, on screen and when printing.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "foundation/InterfacePtr.h"
#include "foundation/WYKString.h"
#include "platform/host/IRecordDataPixMap.h"
#include "tableview/GridFont.h"
#include "tableview/GridRenderer.h"
#include "tableview/ITableDataManager.h"
#include "tableview/ITableStoredRowInfo.h"
#include "tableview/ITableViewManager.h"

struct IDataPad;

namespace TVF_Grid {
class GridControl;
}

class TVF_Renderer final : public TVF_Grid::GridRenderer {
 public:
  static constexpr int kDefaultColumnWidth = 100;

  // With one reference for the caller. The grid is borrowed: it tells the
  // renderer when it goes (ForgetGrid).
  explicit TVF_Renderer(TVF_Grid::GridControl& grid);

  ULONG AddRef();
  ULONG Release();

  // All four borrowed; rows is queried for ITableStoredRowInfo by the pixel map.
  void Attach(ITableViewMgrInternal* manager, ITableDataManager* data, IUnknown* rows, DWORD dataFlags);
  void Detach();
  void Refresh();
  void SyncColumns(const TVF_Grid::GridIndex& range);
  WYK::String GetColumnTitle(int column);
  // The grid is going: nothing of it is touched any more.
  void ForgetGrid() { grid_ = nullptr; }
  TVF_Grid::GridControl* Grid() const { return grid_; }

  const TVF_Grid::GridIndex& ColumnRange() const { return columnRange_; }
  // Sets the column count (with its base) without a refresh.
  void SetColumnRange(const TVF_Grid::GridIndex& range) { columnRange_ = range; }
  int ColumnEntries() const { return int(entries_.size()); }
  ITableDataManager* Data() const { return data_; }
  DWORD DataFlags() const { return dataFlags_; }
  IRecordDataPixMap* PixMap() const { return pixMap_.Get(); }
  void SetDefaultColumnWidth(int width) { defaultWidth_ = width; }

  // GridRenderer
  bool PaintColumn(HDC dc, const TVF_Grid::ColumnPlacement& place, TVF_Grid::RowPosCursor& cursor,
                   TVF_Grid::GridIndex* endRow, int* widest, int* lowest) override;
  void PrepareCell(HDC dc, const TVF_Grid::GridCell& cell, int kind, const COLORREF* colour) override;
  void DecorateCell(HDC dc, const TVF_Grid::GridCell& cell, const RECT& rect, bool selected) override;
  void WriteRowLabel(const TVF_Grid::GridIndex& row, std::wostream& out) override;
  // The grid's row range becomes the selected rows (while a selection is valid
  // and whole-table printing is off) until EndPrintRange.
  void BeginPrintRange() override;
  void EndPrintRange() override;

  // The grid's text over rows first to end (both invalid: all rows): one line
  // of header texts when asked, then a line per row; each cell followed by the
  // separator, the last of a line by CR LF. Shows a progress indicator. With
  // quoting, a cell holding the separator, a quote or a line break is quoted
  // as CSV files quote it.
  void WriteText(std::wostream& out, const TVF_Grid::GridIndex& first, const TVF_Grid::GridIndex& end,
                 bool leadingColumn, bool header, const WYK::String& separator, bool quoting = false);
  // The same rows into the data pad from its first free row. S_OK when done or
  // cancelled; S_FALSE when the pad ran out of rows; E_OUTOFMEMORY.
  HRESULT AddToDataPad(IDataPad* pad, const TVF_Grid::GridIndex& first, const TVF_Grid::GridIndex& end,
                       bool leadingColumn, bool header);

  // A cell's text and flags from the client (empty and 1 when it can't say).
  WYK::String CellText(PackedCell cell) const;
  int CellFlags(PackedCell cell) const;
  int StoredRowCount() const;

 private:
  struct ColumnEntry {
    std::vector<char> buffer;
    ReleaseInterfacePtr<IUnknown> cached;
    int limit = 0x7FFFFFFF;
    LONGLONG position = 0;
  };

  ~TVF_Renderer();
  int DrawCellText(HDC dc, const RECT& rect, const WYK::String& text, int flags);

  std::atomic<LONG> refs_{1};
  TVF_Grid::GridControl* grid_;
  int firstRow_;
  int firstColumn_;
  ITableViewMgrInternal* manager_ = nullptr;
  ITableDataManager* data_ = nullptr;
  IUnknown* rows_ = nullptr;
  DWORD dataFlags_ = 0;
  ReleaseInterfacePtr<IRecordDataPixMap> pixMap_;
  TVF_Grid::GridFont boldFont_;
  TVF_Grid::GridIndex columnRange_;
  std::vector<ColumnEntry> entries_;
  int savedPrintRange_[2] = {-1, -1};
  int defaultWidth_ = kDefaultColumnWidth;
};
