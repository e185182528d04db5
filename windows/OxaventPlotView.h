// The window of one plot kind: two columns of the document's result table as
// an x-y trace in a graph window, with a drag-scale control as each axis and
// two cursor read-outs above the graph. It observes the table and both scales,
// answers the host's observer events, and copies and prints itself; the one
// drawing routine DrawPlot serves the copy, the printout and the report.
#pragma once

#include <string>

#include "engine/IOxaventChildDoc.h"
#include "foundation/InterfacePtr.h"
#include "graph/CGraph2D.h"
#include "graph/CWindowlessReadOut.h"
#include "windows/CDragScale.h"
#include "windows/PlotObservers.h"
#include "windows/ViewBase.h"

namespace Oxavent {

class COxaventDoc;
class OxaventPlotPrintout;

// Host command, message and event ids the plot views answer.
inline constexpr DWORD kViewCommand2 = 0x80170002;
inline constexpr DWORD kCopyMsg = 0x80010008;
inline constexpr DWORD kPrintMsg = 0x8001000B;
inline constexpr DWORD kPrintoutMsg = 0x8001000C;

inline constexpr COLORREF kPlotRed = 0x0000FF;
inline constexpr COLORREF kPlotDarkGreen = 0x008000;
inline constexpr COLORREF kCopyGridGrey = 0x808080;
inline constexpr DWORD kCommentStyleBase = 0x08400000;

class OxaventPlotView : public ViewBase {
  NUX_DECLARE_EVENT_TABLE(OxaventPlotView, ViewBase)

 public:
  OxaventPlotView(int xQuantity, int yQuantity, const std::wstring& name, OWL::TWindow* parent,
                  IDocViewClass* viewClass, IDocView2* docView, IDocument* document, OWL::TModule* module);
  ~OxaventPlotView() override;

  // Creates the window; false (and no window) when an axis control cannot be made.
  bool Create() override;
  void SetupWindow() override;
  WYK::String GetCopyMenuText() override;
  WYK::String GetPrintMenuText() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Table notifications.
  virtual HRESULT OnColumnsChanged(int first, int end);
  virtual HRESULT OnRowsChanged(int column, int first, int end);
  virtual HRESULT OnAllChanged();
  // Scale notifications.
  virtual HRESULT OnScaleNotify1(IScale* scale, LONG value);
  virtual HRESULT OnScaleNotify2(IScale* scale, LONG value);
  virtual HRESULT OnScaleNotify3(IScale* scale, LONG value);
  virtual HRESULT OnScaleNotify4(IScale* scale, LONG value);
  virtual HRESULT OnScaleNotify5(IScale* scale, LONG value);
  virtual HRESULT OnScaleNotify6(IScale* scale, LONG value);

  // Titles, units, reset ranges and ranges of both scales from the table and
  // the settings. A call made while one runs (a scale that notifies while its
  // range is set) does nothing.
  void SetScaleRanges(IScale* xScale, IScale* yScale, int xQuantity, int yQuantity);
  // The range SetScaleRanges gives an axis of the quantity: the default range,
  // widened to the column's values unless the document samples.
  ScaleRange AxisRange(int quantity, bool xAxis);
  void Redraw();
  COLORREF GetPlotColour();
  void OnRecolour();
  void ApplyDisplayPreferences();
  // The read-outs' texts for values (null: the mouse has left).
  void SetReadOuts(const float* values);

  // The plot with both axes into dc within rect (device units of dc). Nothing
  // is drawn when the windowless scales cannot be made.
  void DrawPlot(OWL::TDC& dc, const OWL::TRect& rect);

  // Event handlers.
  void OnResultsChanged();
  void OnHostTextEvent();
  bool OnCopy();
  bool OnPrint();
  LONG OnPrintout();
  void CeAlways(INUXCommandEnabler*& enabler);

  // For the document and the report.
  const WYK::String& GetViewTitle() const { return title; }
  int GetXQuantity() const { return xQuantity; }
  int GetYQuantity() const { return yQuantity; }
  int GetTimeAxisMode() const { return timeAxisMode; }
  GUILib::CGraph2D& Graph() { return graph; }
  CDragScale& XAxis() { return xAxis; }
  CDragScale& YAxis() { return yAxis; }
  const GUILib::CWindowlessReadOut& XReadOut() const { return xReadOut; }
  const GUILib::CWindowlessReadOut& YReadOut() const { return yReadOut; }
  ITabulatedData* Table() const { return table.Get(); }
  TabulatedObserver* TableObserver() const { return tableObserver.Get(); }
  // A printout of this view tells it when it is made and when it goes; the
  // ones alive when the view goes learn of its end.
  void RememberPrintout(OxaventPlotPrintout* printout) { printouts.push_back(printout); }
  void ForgetPrintout(OxaventPlotPrintout* printout);

 private:
  COxaventDoc* ModuleDocument() const;
  void Layout(const OWL::TRect& client);
  void EvSize();
  void EvCursorValues(WPARAM wParam, LPARAM lParam);
  OxaventPlotPrintout* MakePrintout();
  std::wstring ColumnName(int quantity) const;
  std::wstring ColumnUnits(int quantity) const;

  ReleaseInterfacePtr<IUnknown> documentObject;
  ReleaseInterfacePtr<ITabulatedData> table;
  ReleaseInterfacePtr<IOxaventSettings> settings;
  ReleaseInterfacePtr<IOxaventChildDoc> childDoc;
  ReleaseInterfacePtr<TabulatedObserver> tableObserver;
  ReleaseInterfacePtr<DragScaleObserver> scaleObserver;
  CDragScale xAxis{kXScaleId, 0};
  CDragScale yAxis{kYScaleId, 1};
  GUILib::CGraph2D graph;
  GUILib::CWindowlessReadOut xReadOut;
  GUILib::CWindowlessReadOut yReadOut;
  int xQuantity;
  int yQuantity;
  WYK::String title;
  int timeAxisMode = 0;
  bool axesMade = false;
  bool settingRanges = false;
  std::vector<OxaventPlotPrintout*> printouts;  // alive, not owned
};

// A plot kind: the view over the kind's quantities, class number and name.
template <int X, int Y, DWORD N, int KindNumber, const std::wstring* Name>
class OxaventPlotTemplate : public OxaventPlotView {
 public:
  using ViewClassId = ViewObjIdClass<N>;
  static WYK::String GetViewName() {
    static const WYK::String name(Name->c_str());
    return name;
  }

  OxaventPlotTemplate(OWL::TWindow* parent, IDocViewClass* viewClass, IDocView2* docView, IDocument* document,
                      OWL::TModule* module)
      : OxaventPlotView(X, Y, *Name, parent, viewClass, docView, document, module) {}
  ~OxaventPlotTemplate() override = default;
};

}  // namespace Oxavent
