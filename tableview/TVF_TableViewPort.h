// What the table view manager asks of its table view window. The window
// implements it; the manager owns it and deletes it to destroy the window.
#pragma once

#include "tableview/ITableViewManager.h"

class TVF_TableViewPort {
 public:
  // Grids, by index.
  static constexpr int kMainGrid = 0;
  static constexpr int kSecondGrid = 1;

  virtual ~TVF_TableViewPort() = default;

  virtual HRESULT Init(UINT options, ITableDataManager* data, IDocument* context, ITableStoredRowInfo* rows,
                       ITableUserActionHandler* actions, ITableCellMenu* cellMenu) = 0;
  // Moves the window without repainting.
  virtual void Move(int x, int y, int width, int height) = 0;
  // To each grid's row-numbers pane whose own width is unset.
  virtual void SetRowLabelWidth(int width) = 0;
  // To the main renderer, and the second one while it is shown.
  virtual void SetDefaultColumnWidth(int width) = 0;
  virtual void SetSpare(int spare) = 0;
  virtual void Layout() = 0;
  virtual HRESULT RefreshColumns(int count) = 0;
  virtual int MainColumnCount() const = 0;
  // False while the main renderer's column count equals its column base.
  virtual bool MainGridHasDataColumns() const = 0;
  virtual void Teardown() = 0;
  virtual void ApplyOptions(UINT options) = 0;
  virtual HRESULT ExportToDataPad() = 0;
  virtual HRESULT ExportCsv(IWYKString* path) = 0;
  // dataFlags: 8 the main grid, 16 the second one.
  virtual HRESULT CreatePrintout(DWORD dataFlags, INUXPrintout** printout) = 0;

  virtual bool HasGrid(int grid) const = 0;
  virtual bool GridShown(int grid) const = 0;
  virtual int RowCount(int grid) const = 0;
  virtual int RowBase(int grid) const = 0;
  virtual void RedrawCell(int grid, int row, int column) = 0;
  virtual void ClearSelection(int grid) = 0;
  // Rows first to end (exclusive), across all columns, or in one column.
  virtual void SelectRows(int grid, int first, int end) = 0;
  virtual void SelectColumnRows(int grid, int column, int first, int end) = 0;
  virtual bool IsRowVisible(int grid, int row) const = 0;
  virtual void ScrollRowToTop(int grid, int row, int rowBase) = 0;
  virtual void ScrollRowToBottom(int grid, int row) = 0;
  virtual void ScrollToColumn(int grid, int column) = 0;
  // The main grid's follow-latest flag, and its button when it shows one.
  virtual void SetFollowLatest(bool on) = 0;
};

// Builds the window under parent's framework window; null when it can't.
using TableViewFactory = TVF_TableViewPort* (*)(HWND parent, ITableViewMgrInternal* manager, IDocument* context,
                                               IMessageHandler* parentHandler);
