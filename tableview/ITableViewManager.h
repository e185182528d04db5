// The interfaces of the table view manager: the client's (ITableViewManager,
// ITableViewManagerMac) and the table view window's (ITableViewMgrInternal).
#pragma once

#include "platform/host/IPersistObject.h"
#include "platform/win32/types.h"
#include "platform/win32/unknwn.h"
#include "platform/win32/windef.h"
#include "tableview/ITableDataManager.h"
#include "tableview/ITableStoredRowInfo.h"
#include "tableview/ITableUserActionHandler.h"

// Declarations are enough here, as these types are used only through pointers.
struct IDocument;
struct IMessageHandler;
struct INUXPrintout;
struct ITableCellMenu;

// Flag of the grid operations that targets the second grid.
inline constexpr UINT kTableSecondGrid = 0x10;

// A block of rows first to end (exclusive) in one data column.
struct TableColumnRange {
  // With first = 3 and end = 6 the block holds rows 3, 4 and 5; its length is end - first.
  int column;
  int first;
  int end;
};

// A COM interface: callers reach the methods by their place in the table, so reordering, inserting
// or removing one breaks clients built against this layout. That holds for unused parameters and
// Reserved too.
struct ITableViewManager : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Create(UINT options, HWND parent, IDocument* context,
                                           IMessageHandler* parentHandler, ITableDataManager* data,
                                           ITableStoredRowInfo* rows, ITableUserActionHandler* actions,
                                           ITableCellMenu* cellMenu) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetBounds(UINT flags, int x, int y, int width, int height, int rowLabelWidth,
                                              int defaultColumnWidth, int spare) = 0;
  virtual HRESULT STDMETHODCALLTYPE Destroy() = 0;
  virtual HRESULT STDMETHODCALLTYPE ColumnCountChanged(UINT flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE RefreshCell(UINT flags, PackedCell cell) = 0;
  virtual HRESULT STDMETHODCALLTYPE SelectCells(UINT flags, UINT first, UINT end) = 0;
  virtual HRESULT STDMETHODCALLTYPE SelectCell(UINT flags, const TableColumnRange* range) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetOptions(UINT options) = 0;
  virtual HRESULT STDMETHODCALLTYPE ExportToDataPad(UINT flags, UINT unused1, UINT unused2) = 0;
  virtual HRESULT STDMETHODCALLTYPE LoadState(UINT flags, IPersistInStream* stream) = 0;
  virtual HRESULT STDMETHODCALLTYPE SaveState(UINT flags, IPersistOutStream* stream) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved() = 0;
  virtual HRESULT STDMETHODCALLTYPE ShowRow(UINT flags, int row) = 0;
  // VARIANT_TRUE is -1, not 1, so test the value against VARIANT_FALSE and never against 1.
  virtual HRESULT STDMETHODCALLTYPE SetFollowLatest(VARIANT_BOOL on) = 0;
  // path may be null.
  virtual HRESULT STDMETHODCALLTYPE ExportCsv(IWYKString* path) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreatePrintout(UINT flags, INUXPrintout** printout) = 0;

 protected:
  // Protected and not virtual, so holders cannot delete the object through this interface and must
  // end their use with Release.
  ~ITableViewManager() = default;
};
// QueryInterface finds the interface by this id; a changed method list needs a new id.
OX_DECLARE_IID(ITableViewManager, "{A7C117BC-8D54-420E-8FCE-76BC2E040B91}");

// Cells between display positions and data columns.
struct ITableViewManagerMac : IUnknown {
  // The result goes through out and the argument is passed by value, so a caller can keep its own
  // cell when the call fails, as the title bar's context menu does.
  virtual HRESULT STDMETHODCALLTYPE DisplayToDataCell(UINT flags, PackedCell cell, PackedCell* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE DataToDisplayCell(UINT flags, PackedCell cell, PackedCell* out) = 0;

 protected:
  ~ITableViewManagerMac() = default;
};
// The title bar asks the grid's data source for this interface and does without the mapping if it
// is refused.
OX_DECLARE_IID(ITableViewManagerMac, "{57DAC5C3-AD57-4319-AAE4-D2EBDDBEF5B5}");

// Column order and widths, by display position.
struct ITableViewMgrInternal : IUnknown {
  // A move changes which column a position names, so positions kept from before the call must be
  // worked out again.
  virtual HRESULT STDMETHODCALLTYPE MoveColumn(UINT flags, UINT from, UINT to) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetColumnWidth(UINT flags, UINT column, int* width) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetColumnWidth(UINT flags, UINT column, int width) = 0;

 protected:
  ~ITableViewMgrInternal() = default;
};
OX_DECLARE_IID(ITableViewMgrInternal, "{69B45660-AA93-41AA-AF4A-018E334AC195}");
