// The table view manager: shows a client's table in a table view window and
// keeps, between the client and the grids, the display order of the columns and
// their widths, which it saves and restores with the client's document.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/SimpleUnknownImp.h"
#include "tableview/ITableViewManager.h"
#include "tableview/TVF_TableViewPort.h"

// The saved layout's format version and closing value.
inline constexpr int kTableStateVersion = 2;
inline constexpr int kTableStateEnd = 1337;

class TVF_TableViewMgr final
    : public SimpleUnknownImp5<ITableViewManager, ITableViewManagerMac, ITableViewMgrInternal, ITableUserActionHandler,
                               ITableDataManager> {
 public:
  // Width list entries are the width plus this.
  static constexpr int kWidthBias = 10;

  // With count 1, for the creator. factory builds the
  // window at Create; null uses the one registered with SetDefaultViewFactory.
  explicit TVF_TableViewMgr(TableViewFactory factory = nullptr);
  ~TVF_TableViewMgr() override;

  // The window maker of managers made without one; returns the one before.
  static TableViewFactory SetDefaultViewFactory(TableViewFactory factory);

  const std::vector<std::uint32_t>& ColumnMap() const { return m_columnMap; }
  const std::vector<std::int32_t>& WidthList() const { return m_widths; }
  int DefaultColumnWidth() const { return m_defaultColumnWidth; }
  bool FollowLatest() const { return m_followLatest; }
  TVF_TableViewPort* View() const { return m_view; }

  // Both arrays anew from the data source's column count, default widths.
  void RebuildColumnMap();

  // ITableViewManager
  HRESULT STDMETHODCALLTYPE Create(UINT options, HWND parent, IDocument* context, IMessageHandler* parentHandler,
                                   ITableDataManager* data, ITableStoredRowInfo* rows,
                                   ITableUserActionHandler* actions, ITableCellMenu* cellMenu) override;
  HRESULT STDMETHODCALLTYPE SetBounds(UINT flags, int x, int y, int width, int height, int rowLabelWidth,
                                      int defaultColumnWidth, int spare) override;
  HRESULT STDMETHODCALLTYPE Destroy() override;
  HRESULT STDMETHODCALLTYPE ColumnCountChanged(UINT flags) override;
  HRESULT STDMETHODCALLTYPE RefreshCell(UINT flags, PackedCell cell) override;
  HRESULT STDMETHODCALLTYPE SelectCells(UINT flags, UINT first, UINT end) override;
  HRESULT STDMETHODCALLTYPE SelectCell(UINT flags, const TableColumnRange* range) override;
  HRESULT STDMETHODCALLTYPE SetOptions(UINT options) override;
  HRESULT STDMETHODCALLTYPE ExportToDataPad(UINT flags, UINT unused1, UINT unused2) override;
  HRESULT STDMETHODCALLTYPE LoadState(UINT flags, IPersistInStream* stream) override;
  HRESULT STDMETHODCALLTYPE SaveState(UINT flags, IPersistOutStream* stream) override;
  HRESULT STDMETHODCALLTYPE Reserved() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ShowRow(UINT flags, int row) override;
  HRESULT STDMETHODCALLTYPE SetFollowLatest(VARIANT_BOOL on) override;
  HRESULT STDMETHODCALLTYPE ExportCsv(IWYKString* path) override;
  HRESULT STDMETHODCALLTYPE CreatePrintout(UINT flags, INUXPrintout** printout) override;

  // ITableViewManagerMac
  HRESULT STDMETHODCALLTYPE DisplayToDataCell(UINT flags, PackedCell cell, PackedCell* out) override;
  HRESULT STDMETHODCALLTYPE DataToDisplayCell(UINT flags, PackedCell cell, PackedCell* out) override;

  // ITableViewMgrInternal
  HRESULT STDMETHODCALLTYPE MoveColumn(UINT flags, UINT from, UINT to) override;
  HRESULT STDMETHODCALLTYPE GetColumnWidth(UINT flags, UINT column, int* width) override;
  HRESULT STDMETHODCALLTYPE SetColumnWidth(UINT flags, UINT column, int width) override;

  // ITableUserActionHandler, to the client's handler with columns mapped
  HRESULT STDMETHODCALLTYPE SelectionChanged(DWORD flags, const TableSelectionItem* items, UINT count) override;
  HRESULT STDMETHODCALLTYPE CellClicked(DWORD flags, PackedCell cell, UINT gridColumn) override;
  HRESULT STDMETHODCALLTYPE SetCellText(DWORD flags, PackedCell cell, IWYKString* text) override;
  HRESULT STDMETHODCALLTYPE CellEdit(DWORD flags, UINT code, PackedCell cell, int value) override;
  HRESULT STDMETHODCALLTYPE FollowLatestChanged(DWORD flags, VARIANT_BOOL on) override;

  // ITableDataManager, to the client's data source with columns mapped
  HRESULT STDMETHODCALLTYPE GetCellText(DWORD flags, PackedCell cell, IWYKString** text) override;
  HRESULT STDMETHODCALLTYPE GetCellFlags(DWORD flags, PackedCell cell, int* cellFlags) override;
  HRESULT STDMETHODCALLTYPE GetColumnCount(DWORD flags, int* count) override;
  HRESULT STDMETHODCALLTYPE GetTitle(DWORD flags, IWYKString** title) override;
  HRESULT STDMETHODCALLTYPE GetName(DWORD flags, IWYKString** name) override;

 private:
  // The data source's column count; 0 without one or when it fails.
  int ClientColumnCount() const;
  // False while the main grid shows nothing beyond the leading column.
  bool HasDataColumns() const;
  // The map holds each of count data columns once (a loaded one may not).
  bool MapFits(int count) const;
  // The display position of a data column; 0 when it is not in the map.
  bool FindDisplayPosition(std::uint32_t dataColumn, std::uint32_t* position) const;
  PackedCell ToDataCell(PackedCell cell) const;
  // The client's cell of a display cell: false when the layout names a column
  // the client doesn't have (a loaded layout not yet fitted to the client).
  bool ToClientCell(PackedCell cell, PackedCell* out) const;
  // The grid that flags name, or -1 when there is none.
  int TargetGrid(UINT flags) const;
  bool ForwardsActions() const { return m_actions && HasDataColumns(); }
  void DestroyView();

  TableViewFactory m_factory;
  TVF_TableViewPort* m_view = nullptr;
  std::vector<std::uint32_t> m_columnMap;
  std::vector<std::int32_t> m_widths;
  ITableDataManager* m_data = nullptr;
  ITableUserActionHandler* m_actions = nullptr;
  int m_defaultColumnWidth = 100;
  bool m_followLatest = false;
};
