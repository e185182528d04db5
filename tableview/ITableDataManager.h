// A table view client's data source. flags is the asking grid's data flags
// (8 the main grid, 16 the second one).
#pragma once

#include "platform/host/IWYKString.h"
#include "platform/win32/unknwn.h"
#include "tableview/PackedCell.h"

struct ITableDataManager : IUnknown {
  // *text receives a new string with one reference for the caller.
  virtual HRESULT STDMETHODCALLTYPE GetCellText(DWORD flags, PackedCell cell, IWYKString** text) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCellFlags(DWORD flags, PackedCell cell, int* cellFlags) = 0;
  // The leading column included.
  virtual HRESULT STDMETHODCALLTYPE GetColumnCount(DWORD flags, int* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTitle(DWORD flags, IWYKString** title) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetName(DWORD flags, IWYKString** name) = 0;

 protected:
  ~ITableDataManager() = default;
};
OX_DECLARE_IID(ITableDataManager, "{D7C72AF1-1E93-4968-B949-DA7E6AE623F2}");
