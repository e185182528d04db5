// The host's data pad: a sheet of text cells by row and column (both from 0),
// and the host document object that hands out the document's services.
#pragma once

#include "platform/host/IWYKString.h"

struct IDataPad : IUnknown {
  // *text: the cell's text with one reference (null for an empty cell).
  virtual HRESULT STDMETHODCALLTYPE GetCellText(DWORD sheet, DWORD flags, int row, int column, IWYKString** text) = 0;
  // text may be null (an empty cell). E_INVALIDARG outside the pad.
  virtual HRESULT STDMETHODCALLTYPE SetCellText(DWORD sheet, DWORD flags, int row, int column, IWYKString* text,
                                                VARIANT_BOOL redraw) = 0;

 protected:
  ~IDataPad() = default;
};
OX_DECLARE_IID(IDataPad, "{4021A444-7899-11D4-8110-00A0C9E26433}");

// What the host document's message owner offers beyond messages.
struct IHostDocumentObject : IUnknown {
  // The service of that id; adds a reference. E_NOINTERFACE for an unknown id.
  virtual HRESULT STDMETHODCALLTYPE GetDocumentService(DWORD serviceId, DWORD version, IUnknown** service) = 0;

 protected:
  ~IHostDocumentObject() = default;
};
OX_DECLARE_IID(IHostDocumentObject, "{8E2C4B71-3D5A-4F29-B06E-1A7C9D3E5F42}");
