/*
 * Passes changes of the result table and of the axis scales on to the plot view. Create makes the
 * concrete COM object through Make, which sets the back pointer before the caller gets the object.
 * Each notification then goes straight to the matching handler of the view and returns that
 * handler's result.
 */
#include "windows/PlotObservers.h"

#include "windows/OxaventPlotView.h"

namespace Oxavent {

namespace {

template <class T, class I>
T* Make(OxaventPlotView* view) {
  I* made = nullptr;
  const HRESULT hr = WYK::CreateComObject<T, I>(&made);
  // Create returns null when the object can't be made, so its callers must test for that. The cast
  // below is valid because the object behind the interface was made as a T.
  if (FAILED(hr) || !made) return nullptr;
  T* object = static_cast<T*>(made);
  object->SetView(view);
  return object;
}

// The concrete classes only open the back pointer to the factory above.
struct TableObserverImpl : TabulatedObserver {
  void SetView(OxaventPlotView* view) { view_ = view; }
};
struct ScaleObserverImpl : DragScaleObserver {
  void SetView(OxaventPlotView* view) { view_ = view; }
};

}  // namespace

TabulatedObserver* TabulatedObserver::Create(OxaventPlotView* view) { return Make<TableObserverImpl, ITabulatedDataObserver>(view); }

// S_FALSE is a success code, so a caller testing with SUCCEEDED does not take a missing view for
// an error.
HRESULT TabulatedObserver::ColumnsChanged(int first, int end) {
  return view_ ? view_->OnColumnsChanged(first, end) : S_FALSE;
}
HRESULT TabulatedObserver::RowsChanged(int column, int first, int end) {
  return view_ ? view_->OnRowsChanged(column, first, end) : S_FALSE;
}
HRESULT TabulatedObserver::AllChanged() { return view_ ? view_->OnAllChanged() : S_FALSE; }

DragScaleObserver* DragScaleObserver::Create(OxaventPlotView* view) { return Make<ScaleObserverImpl, IDragScaleObserver>(view); }

HRESULT DragScaleObserver::OnNotify1(IScale* s, LONG v) { return view_ ? view_->OnScaleNotify1(s, v) : S_FALSE; }
HRESULT DragScaleObserver::OnNotify2(IScale* s, LONG v) { return view_ ? view_->OnScaleNotify2(s, v) : S_FALSE; }
HRESULT DragScaleObserver::OnNotify3(IScale* s, LONG v) { return view_ ? view_->OnScaleNotify3(s, v) : S_FALSE; }
HRESULT DragScaleObserver::OnNotify4(IScale* s, LONG v) { return view_ ? view_->OnScaleNotify4(s, v) : S_FALSE; }
HRESULT DragScaleObserver::OnNotify5(IScale* s, LONG v) { return view_ ? view_->OnScaleNotify5(s, v) : S_FALSE; }
HRESULT DragScaleObserver::OnNotify6(IScale* s, LONG v) { return view_ ? view_->OnScaleNotify6(s, v) : S_FALSE; }

}  // namespace Oxavent
