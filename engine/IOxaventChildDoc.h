// The module document as its views, the log window, the settings dialog and the
// report reach it.
#pragma once

#include "engine/IOxaventSettings.h"
#include "graph/ITabulatedData.h"
#include "platform/host/IRecordData.h"

namespace Oxavent {

// Every answer is S_OK unless stated; out-interfaces carry one reference.
struct IOxaventChildDoc : IUnknown {
  // VARIANT_TRUE while online sampling runs.
  virtual HRESULT STDMETHODCALLTYPE IsSampling(VARIANT_BOOL* sampling) = 0;
  // The host selection's answer: non-zero with a selection.
  virtual HRESULT STDMETHODCALLTYPE HasSelection(SHORT* has) = 0;
  // The result table; a null out-pointer is ignored.
  virtual HRESULT STDMETHODCALLTYPE GetTabulatedData(ITabulatedData** table) = 0;
  // The result table as recorded data; null when there is none.
  virtual HRESULT STDMETHODCALLTYPE GetRecordData(IRecordData** data) = 0;
  // The settings object; null after the document was detached.
  virtual HRESULT STDMETHODCALLTYPE GetSettings(IOxaventSettings** settings) = 0;
  // Sets *value to 0; E_NOTIMPL.
  virtual HRESULT STDMETHODCALLTYPE GetReserved(LONG_PTR* value) = 0;

 protected:
  ~IOxaventChildDoc() = default;
};

}  // namespace Oxavent

OX_DECLARE_IID(Oxavent::IOxaventChildDoc, "{A0255599-21F0-4961-8060-53807317557B}");
