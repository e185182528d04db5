// The plot view's observers of the result table and of its axis scales: COM
// objects with a plain back pointer to the view, which the view clears before
// it lets them go, so a late notification finds no view and answers S_FALSE.
#pragma once

#include "foundation/ComObjectRoot.h"
#include "graph/ITabulatedData.h"
#include "platform/host/IDragScale.h"

namespace Oxavent {

class OxaventPlotView;

class TabulatedObserver : public ITabulatedDataObserver, public WYK::CComObjectRoot {
 public:
  BEGIN_COM_MAP(TabulatedObserver)
  COM_INTERFACE_ENTRY(ITabulatedDataObserver)
  END_COM_MAP()

  // A new observer of view with one reference.
  static TabulatedObserver* Create(OxaventPlotView* view);
  void ClearView() { view_ = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override = 0;
  ULONG STDMETHODCALLTYPE AddRef() override = 0;
  ULONG STDMETHODCALLTYPE Release() override = 0;
  HRESULT STDMETHODCALLTYPE ColumnsChanged(int first, int end) override;
  HRESULT STDMETHODCALLTYPE RowsChanged(int column, int first, int end) override;
  HRESULT STDMETHODCALLTYPE AllChanged() override;

 protected:
  OxaventPlotView* view_ = nullptr;
};

class DragScaleObserver : public IDragScaleObserver, public WYK::CComObjectRoot {
 public:
  BEGIN_COM_MAP(DragScaleObserver)
  COM_INTERFACE_ENTRY(IDragScaleObserver)
  END_COM_MAP()

  static DragScaleObserver* Create(OxaventPlotView* view);
  void ClearView() { view_ = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override = 0;
  ULONG STDMETHODCALLTYPE AddRef() override = 0;
  ULONG STDMETHODCALLTYPE Release() override = 0;
  HRESULT STDMETHODCALLTYPE OnNotify1(IScale* scale, LONG value) override;
  HRESULT STDMETHODCALLTYPE OnNotify2(IScale* scale, LONG value) override;
  HRESULT STDMETHODCALLTYPE OnNotify3(IScale* scale, LONG value) override;
  HRESULT STDMETHODCALLTYPE OnNotify4(IScale* scale, LONG value) override;
  HRESULT STDMETHODCALLTYPE OnNotify5(IScale* scale, LONG value) override;
  HRESULT STDMETHODCALLTYPE OnNotify6(IScale* scale, LONG value) override;

 protected:
  OxaventPlotView* view_ = nullptr;
};

}  // namespace Oxavent
