// How many rows a table-view client stores, the header row included.
#pragma once

#include "platform/win32/unknwn.h"

struct ITableStoredRowInfo : IUnknown {
  // flags: the grid's data flags (8 the main grid, 16 the second one).
  virtual HRESULT STDMETHODCALLTYPE GetStoredRowCount(DWORD flags, int* count) = 0;

 protected:
  ~ITableStoredRowInfo() = default;
};
OX_DECLARE_IID(ITableStoredRowInfo, "{26737130-7707-4760-BDB4-FFD210253113}");
