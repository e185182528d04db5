// What a table view client hears of the user's actions in the grids.
#pragma once

#include "platform/host/IWYKString.h"
#include "platform/win32/types.h"
#include "platform/win32/unknwn.h"
#include "tableview/PackedCell.h"

// One selected block: rows first to end (exclusive) of a column.
struct TableSelectionItem {
  std::uint32_t column;
  std::uint32_t first;
  std::uint32_t end;
};

struct ITableUserActionHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SelectionChanged(DWORD flags, const TableSelectionItem* items, UINT count) = 0;
  // gridColumn: the column as the grid gave it, before any mapping.
  virtual HRESULT STDMETHODCALLTYPE CellClicked(DWORD flags, PackedCell cell, UINT gridColumn) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetCellText(DWORD flags, PackedCell cell, IWYKString* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE CellEdit(DWORD flags, UINT code, PackedCell cell, int value) = 0;
  virtual HRESULT STDMETHODCALLTYPE FollowLatestChanged(DWORD flags, VARIANT_BOOL on) = 0;

 protected:
  ~ITableUserActionHandler() = default;
};
OX_DECLARE_IID(ITableUserActionHandler, "{2DF7DCBB-CDE0-40A1-B6E7-DDBA8CF2114C}");
