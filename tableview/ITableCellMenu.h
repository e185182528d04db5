// The context-menu items a table view client offers for a cell.
#pragma once

#include "platform/host/IWYKString.h"
#include "platform/win32/unknwn.h"
#include "tableview/PackedCell.h"

struct ITableCellMenu : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetItemCount(DWORD flags, PackedCell cell, int* count) = 0;
  // *text receives a new string with one reference for the caller.
  virtual HRESULT STDMETHODCALLTYPE GetItemText(DWORD flags, PackedCell cell, int index, IWYKString** text) = 0;

 protected:
  ~ITableCellMenu() = default;
};
OX_DECLARE_IID(ITableCellMenu, "{5B0E7E4C-3C2A-4F6B-9D0E-2A6F1C8B4E71}");
