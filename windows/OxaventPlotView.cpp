/*
 * Shows one quantity of the result table against another, as a graph between two drag scales with
 * a cursor read-out above. The constructor connects the view to the document, the table and its
 * observer; SetupWindow then makes the child controls and sets up the plot. Later changes arrive
 * as host events, table and scale notifications or window messages, and lead to new ranges, new
 * colours or a repaint. SetScaleRanges is the common path for titles, units and ranges, and a flag
 * keeps it from running inside itself. The destructor undoes every registration.
 */
#include "windows/OxaventPlotView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/COxaventDoc.h"
#include "engine/OxaventIds.h"
#include "engine/PersistSettings.h"
#include "foundation/WYKString.h"
#include "framework/FrameworkAccess.h"
#include "framework/MessageCreator.h"
#include "platform/host/IDisplayPreferences.h"
#include "platform/host/IHostApplication.h"
#include "platform/host/ITarvikDocument.h"
#include "platform/owl/dc.h"
#include "platform/win32/paint.h"
#include "platform/win32/sysparams.h"
#include "windows/OxaventPlotPrintout.h"

namespace Oxavent {

NUX_BEGIN_EVENT_TABLE(OxaventPlotView)
  NUX_EV_OBSERVER(HostDocEvent<0>::Get, OnResultsChanged),
  NUX_EV_OBSERVER(HostDocEvent<10>::Get, Redraw),
  NUX_EV_OBSERVER(HostDocEvent<11>::Get, Redraw),
  NUX_EV_OBSERVER(HostDocEvent<9>::Get, Redraw),
  NUX_EV_OBSERVER(HostDocEvent<2>::Get, Redraw),
  NUX_EV_OBSERVER(HostDocEvent<4>::Get, Redraw),
  NUX_EV_OBSERVER(HostDocEvent<3>::Get, Redraw),
  NUX_EV_OBSERVER(HostDocEvent<5>::Get, OnHostTextEvent),
  NUX_EV_OBSERVER(HostDocEvent<7>::Get, OnRecolour),
  NUX_EV_OBSERVER(HostDocEvent<8>::Get, ApplyDisplayPreferences),
  NUX_EV_OBSERVER(DocObjIdClass<kResultsChangedEvent>::Get, OnResultsChanged),
  NUX_EV_OBSERVER(ViewObjIdClass<1>::Get, Redraw),
  NUX_EV_MESSAGE(FixedIdClass<kCopyMsg>::Get, 0xFFFF, OnCopy),
  NUX_EV_MESSAGE(FixedIdClass<kPrintMsg>::Get, 0xFFFF, OnPrint),
  NUX_EV_MESSAGE(FixedIdClass<kPrintoutMsg>::Get, 0xFFFF, OnPrintout),
  NUX_EV_MESSAGE(FixedIdClass<kPrintCommandMsg>::Get, 0xFFFF, OnPrintCommandMsg),
  NUX_EV_COMMAND_ENABLE(FixedIdClass<kCopyCommand>::Get, UpdateCopyCommand),
  NUX_EV_COMMAND_ENABLE(FixedIdClass<kPrintCommand>::Get, UpdatePrintCommand),
  NUX_EV_COMMAND_ENABLE(FixedIdClass<kViewCommand1>::Get, CeAlways),
  NUX_EV_COMMAND_ENABLE(FixedIdClass<kViewCommand2>::Get, CeAlways),
NUX_END_EVENT_TABLE();

namespace {

// Takes over the caller's reference: the characters are copied before the release, and the pointer
// must not be used afterwards. Null gives an empty string.
std::wstring TextOf(IWYKString* text) {
  std::wstring out;
  if (text) {
    const wchar_t* chars = text->GetChars();
    if (chars) out = chars;
    text->Release();
  }
  return out;
}

// value with `decimals` decimals; what would round to zero is written as 0.
std::wstring Fixed(double value, int decimals) {
  // With three decimals, -0.0004 scales to 0.4 and becomes 0, so the text is 0.000 and not -0.000;
  // 0.0006 scales to 0.6 and is printed as 0.001.
  if (std::fabs(value) * std::pow(10.0, decimals) < 0.5) value = 0;
  wchar_t text[64];
  std::swprintf(text, 64, L"%.*f", decimals, value);
  return text;
}

// Sets a flag for the lifetime of the object.
class FlagScope {
 public:
  // The destructor clears the flag instead of restoring its former value, so scopes on one flag
  // must not be nested. SetScaleRanges tests the flag before it makes one.
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// No child control exists yet after this. Without a document, childDoc, table and settings stay
// null, which the other methods have to allow for.
OxaventPlotView::OxaventPlotView(int xQuantity, int yQuantity, const std::wstring& name, OWL::TWindow* parent,
                                 IDocViewClass* viewClass, IDocView2* docView, IDocument* document,
                                 OWL::TModule* module)
    : ViewBase(parent, viewClass, docView, document, WYK::String(name.c_str()), module),
      graph(this, module),
      xQuantity(xQuantity),
      yQuantity(yQuantity),
      title(name.c_str()) {
  documentObject = static_cast<IUnknown*>(document);
  if (document)
    document->QueryInterface(uuidof<IOxaventChildDoc>(), reinterpret_cast<void**>(childDoc.Out()));
  if (childDoc) {
    childDoc->GetTabulatedData(table.Out());
    childDoc->GetSettings(settings.Out());
  }
  // Keeps the view's own painting, such as the background fill, from going over the axes and the
  // graph.
  Attr.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  tableObserver.Attach(TabulatedObserver::Create(this));
  if (table && tableObserver) table->AddObserver(tableObserver.Get());
  if (COxaventDoc* doc = ModuleDocument()) doc->PlotViews().insert(this);
  // 1 when time is on the x axis, 2 when it is on the y axis, 0 when it is on neither; SetupWindow
  // hands it to the graph with the plot.
  timeAxisMode = xQuantity == Time ? 1 : (yQuantity == Time ? 2 : 0);
}

OxaventPlotView::~OxaventPlotView() {
  if (tableObserver) {
    if (table) table->RemoveObserver(tableObserver.Get());
    // Someone else may still hold a reference to the observer, so its link to this view is cut
    // before the view's own reference is given up.
    tableObserver->ClearView();
    tableObserver.Release();
  }
  if (scaleObserver) {
    if (IScale* x = xAxis.Control()) x->RemoveObserver(scaleObserver.Get());
    if (IScale* y = yAxis.Control()) y->RemoveObserver(scaleObserver.Get());
    scaleObserver->ClearView();
    scaleObserver.Release();
  }
  if (COxaventDoc* doc = ModuleDocument()) doc->PlotViews().erase(this);
  // ForgetView only clears the printout's pointer and does not touch this list, so the loop is not
  // disturbed. A printout destroyed later finds no view and does not call back.
  for (OxaventPlotPrintout* printout : printouts) printout->ForgetView();
  printouts.clear();
}

// Null without a child document or when it is of another class, so callers must test the result.
COxaventDoc* OxaventPlotView::ModuleDocument() const { return dynamic_cast<COxaventDoc*>(childDoc.Get()); }

// Succeeds only if SetupWindow managed to make both axes and the graph, which it reports through
// axesMade.
bool OxaventPlotView::Create() {
  if (!ViewBase::Create()) return false;
  if (axesMade) return true;
  Destroy();  // a view without its axes is not made at all
  return false;
}

void OxaventPlotView::SetupWindow() {
  ViewBase::SetupWindow();
  // Stops at the first control that cannot be made. The rest of the set-up uses the controls
  // without testing them, so it must not go on.
  axesMade = xAxis.Create(GetHandle()) && yAxis.Create(GetHandle()) && graph.Create();
  if (!axesMade) return;
  drawSizeGrip = false;

  scaleObserver.Attach(DragScaleObserver::Create(this));
  if (scaleObserver) {
    xAxis.Control()->AddObserver(scaleObserver.Get());
    yAxis.Control()->AddObserver(scaleObserver.Get());
  }

  ReleaseInterfacePtr<IRecordData> data;
  // data stays null when there is no table or it does not offer the interface, and the graph then
  // gets a null source.
  if (table) table->QueryInterface(uuidof<IRecordData>(), reinterpret_cast<void**>(data.Out()));
  graph.SetDataSource(data.Get());
  ReleaseInterfacePtr<IUnknown> owner;
  ReleaseInterfacePtr<IMessageHandler> target;
  if (document && SUCCEEDED(document->GetMessageOwner(owner.Out())) && owner)
    owner->QueryInterface(uuidof<IMessageHandler>(), reinterpret_cast<void**>(target.Out()));
  graph.SetMessageTarget(target.Get());
  InvalidateRect(graph.GetHandle(), nullptr, TRUE);
  graph.SetScales(xAxis.Control(), yAxis.Control());

  RECT client{};
  GetClientRect(GetHandle(), &client);
  // EvSize ignores size messages until axesMade is set, so the first placement is done here.
  Layout(OWL::TRect(client));
  xAxis.Control()->SetParts(0xFFFF);
  yAxis.Control()->SetParts(0xFFFF);

  // Both read-outs lie in the 20-pixel strip that Layout leaves free above the graph.
  xReadOut.rect = OWL::TRect(70, 2, 194, 20);
  yReadOut.rect = OWL::TRect(204, 2, 328, 20);
  {
    OWL::TClientDC dc(GetHandle());
    for (GUILib::CWindowlessReadOut* r : {&xReadOut, &yReadOut}) {
      r->format.SetFont(dc, L"Arial", 0, false);
      r->format.textAlign = TA_BOTTOM | TA_LEFT;
      r->text.clear();
    }
  }

  const COLORREF colour = GetPlotColour();
  // A plot is addressed by its pair of quantities; the calls below use the same pair to set the
  // style and colour of its parts 0 and 1.
  graph.AddPlot(xQuantity, yQuantity, std::wstring(title.CStr()), timeAxisMode);
  graph.SetPlotStyle(xQuantity, yQuantity, 0, 1, 0);
  graph.SetPlotStyle(xQuantity, yQuantity, 1, 2, 2);
  graph.SetPlotColour(xQuantity, yQuantity, 0, colour);
  graph.SetPlotColour(xQuantity, yQuantity, 1, colour);

  // Comes after the graph has its scales and its data source, so titles, units and ranges are in
  // place for the first painting.
  SetScaleRanges(xAxis.Control(), yAxis.Control(), xQuantity, yQuantity);
  ApplyDisplayPreferences();
}

// Leaves 60 pixels at the left and bottom for the axes and 20 at the top and right. A 600 by 400
// client area puts the graph at (60, 20) to (580, 340), the x axis at 54 to 586 across and the y
// axis at 14 to 346 down. The 6 pixels of overhang match the printed layout in DrawPlot.
void OxaventPlotView::Layout(const OWL::TRect& c) {
  const RECT graphRect{c.left + 60, c.top + 20, c.right - 20, c.bottom - 60};
  const RECT xRect{c.left + 54, c.bottom - 60, c.right - 14, c.bottom};
  const RECT yRect{c.left, c.top + 14, c.left + 60, c.bottom - 54};
  if (IScale* x = xAxis.Control()) x->SetPlacement(&xRect);
  if (IScale* y = yAxis.Control()) y->SetPlacement(&yRect);
  // A client area less than 80 pixels wide or high would give a negative size, which is cut to 0.
  if (graph.GetHandle())
    MoveWindow(graph.GetHandle(), graphRect.left, graphRect.top, std::max(0, int(graphRect.right - graphRect.left)),
               std::max(0, int(graphRect.bottom - graphRect.top)), TRUE);
}

WYK::String OxaventPlotView::GetCopyMenuText() {
  WYK::String text(L"&Copy ");
  text.Append(title);
  return text;
}

WYK::String OxaventPlotView::GetPrintMenuText() {
  WYK::String text(L"&Print ");
  text.Append(title);
  return text;
}

LRESULT OxaventPlotView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      // The base class deals with the new size first; its result is kept and returned after the
      // controls have been moved.
      LRESULT result = ViewBase::WindowProc(message, wParam, lParam);
      EvSize();
      return result;
    }
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(GetHandle(), &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_WINDOW));
      // Non-zero tells Windows that the background is already erased.
      return 1;
    }
    case GUILib::kGraphCursorValues:
      EvCursorValues(wParam, lParam);
      return 0;
    default:
      return ViewBase::WindowProc(message, wParam, lParam);
  }
}

void OxaventPlotView::EvSize() {
  // Size messages can come before the controls exist or after making them failed.
  if (!axesMade) return;
  RECT client{};
  GetClientRect(GetHandle(), &client);
  Layout(OWL::TRect(client));
  InvalidateRect(GetHandle(), nullptr, TRUE);
  UpdateWindow(GetHandle());
}

// --- notifications ---

HRESULT OxaventPlotView::OnColumnsChanged(int, int) {
  Redraw();
  return S_OK;
}

// Only the graph is refreshed, as the axes do not change with new rows. There is no UpdateWindow,
// so the painting waits for WM_PAINT and several row changes in quick succession can share one
// repaint.
HRESULT OxaventPlotView::OnRowsChanged(int, int, int) {
  graph.UpdateData();
  if (graph.GetHandle()) InvalidateRect(graph.GetHandle(), nullptr, TRUE);
  return S_OK;
}

// The whole table may differ, so the ranges are worked out again before the redraw.
HRESULT OxaventPlotView::OnAllChanged() {
  SetScaleRanges(xAxis.Control(), yAxis.Control(), xQuantity, yQuantity);
  Redraw();
  return S_OK;
}

HRESULT OxaventPlotView::OnScaleNotify1(IScale*, LONG) { return S_OK; }

// Paints the graph at once, whereas OnScaleNotify3 only marks it and leaves the painting for
// later.
HRESULT OxaventPlotView::OnScaleNotify2(IScale*, LONG) {
  if (graph.GetHandle()) {
    InvalidateRect(graph.GetHandle(), nullptr, TRUE);
    UpdateWindow(graph.GetHandle());
  }
  return S_OK;
}

HRESULT OxaventPlotView::OnScaleNotify3(IScale*, LONG) {
  if (graph.GetHandle()) InvalidateRect(graph.GetHandle(), nullptr, TRUE);
  return S_OK;
}

// Puts both axes back to their computed ranges, discarding any the user has set. If it arrives
// while SetScaleRanges is at work, the flag there stops the inner call and only the redraw is
// done.
HRESULT OxaventPlotView::OnScaleNotify4(IScale*, LONG) {
  SetScaleRanges(xAxis.Control(), yAxis.Control(), xQuantity, yQuantity);
  Redraw();
  return S_OK;
}

HRESULT OxaventPlotView::OnScaleNotify5(IScale* scale, LONG value) { return OnScaleNotify3(scale, value); }

HRESULT OxaventPlotView::OnScaleNotify6(IScale*, LONG) { return E_NOTIMPL; }

void OxaventPlotView::OnResultsChanged() {
  SetScaleRanges(xAxis.Control(), yAxis.Control(), xQuantity, yQuantity);
  Redraw();
}

void OxaventPlotView::OnHostTextEvent() {}

void OxaventPlotView::CeAlways(INUXCommandEnabler*& enabler) {
  if (enabler) enabler->Enable(VARIANT_TRUE);
}

// All three windows are marked before the first is painted, so axes and graph are renewed
// together. Passing FALSE leaves the background unerased, which avoids flicker.
void OxaventPlotView::Redraw() {
  graph.UpdateData();
  for (HWND w : {xAxis.GetHandle(), yAxis.GetHandle(), graph.GetHandle()})
    if (w) InvalidateRect(w, nullptr, FALSE);
  for (HWND w : {xAxis.GetHandle(), yAxis.GetHandle(), graph.GetHandle()})
    if (w) UpdateWindow(w);
}

// --- ranges ---

std::wstring OxaventPlotView::ColumnName(int quantity) const {
  // Without a table or a name the result is empty; otherwise TextOf releases the string received.
  IWYKString* text = nullptr;
  if (!table || FAILED(table->GetColumnName(quantity, &text))) return {};
  return TextOf(text);
}

std::wstring OxaventPlotView::ColumnUnits(int quantity) const {
  IWYKString* text = nullptr;
  if (!table || FAILED(table->GetColumnUnits(quantity, &text))) return {};
  return TextOf(text);
}

// Starts from a fixed default for the quantity and, unless sampling is going on, fits it to the
// column's data. During sampling the default stays, so the axis does not shift with each new
// value.
ScaleRange OxaventPlotView::AxisRange(int quantity, bool xAxis) {
  VARIANT_BOOL sampling = VARIANT_FALSE;
  if (childDoc) childDoc->IsSampling(&sampling);
  bool perKilogram = false;
  int weight = 0;
  if (auto* persist = dynamic_cast<PersistSettings*>(settings.Get())) {
    perKilogram = persist->Record().relativeToWeight;
    weight = persist->Record().subject.weight;
  }

  // The high end comes first in ScaleRange. These values hold for any quantity the switch does not
  // name.
  ScaleRange range{10, -10};
  switch (quantity) {
    case Time: {
      double seconds = 0;
      if (settings) settings->GetRecordingTime(&seconds);
      range = {seconds, 0};
      break;
    }
    case VE: range = {100, 0}; break;
    case VO2:
    case VCO2:
      // Per kilogram only for a weight that gives a finite, upright range.
      range = perKilogram && weight > 0 ? ScaleRange{4000.0 / weight, 0.0 / weight} : ScaleRange{4, 0};
      break;
    case RER: range = {1.5, 0}; break;
    case REE: range = {20, 0}; break;
    default: break;
  }
  // Ensures a range that runs upwards: a recording time of 0 gives 0 to 1. The negated test
  // catches a NaN at the high end as well.
  if (!(range.high > range.low)) range.high = range.low + 1;  // no recording time yet

  if (sampling == VARIANT_FALSE && table) {
    // Begins as a copy of the default, so an end whose maximum or minimum cannot be read keeps its
    // default value.
    ScaleRange wide = range;
    float value = 0;
    if (SUCCEEDED(table->GetColumnMax(quantity, &value))) {
      const double top = value;
      // Adds a fifth of the size as headroom: a maximum of 50 gives 60, and -5 gives -4, since the
      // absolute value keeps the margin on the upper side. The result replaces the default top
      // even when it is lower.
      wide.high = top + 0.2 * std::fabs(top);
    }
    if (SUCCEEDED(table->GetColumnMin(quantity, &value))) {
      const double bottom = value;
      // Time on the x axis starts at its smallest value. Elsewhere the default low end is only
      // ever moved down: for VE a minimum of 2 keeps 0, while -3 gives -3.
      wide.low = xAxis && quantity == Time ? bottom : std::min(range.low, bottom);
    }
    // A column without spread (all zero) keeps the default.
    if (wide.high > wide.low && std::isfinite(wide.high) && std::isfinite(wide.low)) range = wide;
  }
  return range;
}

void OxaventPlotView::SetScaleRanges(IScale* xScale, IScale* yScale, int xQ, int yQ) {
  // The view observes these same scales, and a notification sent while they are being changed can
  // lead back here through OnScaleNotify4.
  if (settingRanges) return;
  FlagScope guard(settingRanges);
  const struct {
    IScale* scale;
    int quantity;
    bool xAxis;
  } axes[] = {{xScale, xQ, true}, {yScale, yQ, false}};
  for (const auto& a : axes) {
    if (!a.scale) continue;
    WYK::String name(ColumnName(a.quantity).c_str());
    WYK::String units(ColumnUnits(a.quantity).c_str());
    a.scale->SetTitle(name.Rep());
    a.scale->SetUnits(nullptr, units.Rep());
    const ScaleRange range = AxisRange(a.quantity, a.xAxis);
    // A scale that lacks this interface just gets no reset range. Otherwise it receives the same
    // range as the axis, so that a reset returns to the computed ends.
    ReleaseInterfacePtr<IDragScale> drag;
    if (SUCCEEDED(a.scale->QueryInterface(uuidof<IDragScale>(), reinterpret_cast<void**>(drag.Out()))) && drag)
      drag->SetResetRange(&range);
    a.scale->SetRange(&range);
  }
}

// --- colours and preferences ---

COLORREF OxaventPlotView::GetPlotColour() {
  COxaventDoc* doc = ModuleDocument();
  if (!doc) return kPlotRed;
  ITarvikDocument* host = doc->GetTarvikDocument();
  auto* persist = dynamic_cast<PersistSettings*>(settings.Get());
  // Stays 0 without a host, which puts every channel number out of range and leaves all colours
  // red.
  int count = 0;
  if (host) host->GetChannelCount(0, &count);
  COLORREF flow = kPlotRed, o2 = kPlotRed, co2 = kPlotRed;
  if (host && persist) {
    const ChannelSettings& channels = persist->Record().channels;
    auto colourOf = [&](int channel, COLORREF& colour) {
      if (channel >= 0 && channel < count) host->GetChannelColour(channel, &colour);
    };
    colourOf(channels.flowChannel, flow);
    // The gas colours are looked up only when a flow channel is set; otherwise both stay red.
    if (channels.flowChannel >= 0) {
      colourOf(channels.o2Channel, o2);
      colourOf(channels.co2Channel, co2);
    }
  }
  // Channel colours are used only for plots against time; any other pairing is red.
  if (xQuantity != Time) return kPlotRed;
  switch (yQuantity) {
    case VE: return flow;
    case VO2: return o2;
    case VCO2: return co2;
    case RER:
    case REE: return kPlotDarkGreen;
    default: return kPlotRed;
  }
}

void OxaventPlotView::OnRecolour() {
  graph.SetPlotColour(xQuantity, yQuantity, 0, GetPlotColour());
  if (graph.GetHandle()) {
    InvalidateRect(graph.GetHandle(), nullptr, FALSE);
    UpdateWindow(graph.GetHandle());
  }
}

void OxaventPlotView::ApplyDisplayPreferences() {
  COxaventDoc* doc = ModuleDocument();
  ITarvikDocument* host = doc ? doc->GetTarvikDocument() : nullptr;
  // The preferences come in two steps, a general object from the host and then its interface. If
  // either fails, preferences stays null and read gives 0 for everything.
  ReleaseInterfacePtr<IUnknown> store;
  ReleaseInterfacePtr<IDisplayPreferences> preferences;
  if (host && SUCCEEDED(host->GetDisplayPreferences(store.Out())) && store)
    store->QueryInterface(uuidof<IDisplayPreferences>(), reinterpret_cast<void**>(preferences.Out()));
  INUXMessageCreator* creator = GetMessageCreator();
  using Reader = HRESULT (STDMETHODCALLTYPE IDisplayPreferences::*)(IMessage*, int*);
  // The reader argument picks the method, so one function serves all three kinds of value. Any
  // failure on the way yields 0, which means dotted lines for the grid style and hidden for the
  // grid and the comments.
  auto read = [&](DWORD id, Reader reader) {
    int value = 0;
    ReleaseInterfacePtr<IMessage> key;
    if (preferences && creator && SUCCEEDED(creator->CreateKeyMessage(id, key.Out())) && key)
      (preferences.Get()->*reader)(key.Get(), &value);
    return value;
  };

  const int colourIndex = read(kPrefGridColour, &IDisplayPreferences::GetInt);
  ReleaseInterfacePtr<IHostColours> colours;
  if (IHostApplication* app = WYKCOM::GetHostApplication())
    app->QueryInterface(uuidof<IHostColours>(), reinterpret_cast<void**>(colours.Out()));
  COLORREF gridColour = 0;
  // If the colour cannot be had, the graph keeps the grid colour it has.
  if (colours && SUCCEEDED(colours->GetColour(colourIndex, &gridColour))) graph.SetGridColour(gridColour);
  graph.SetGridStyle(read(kPrefGridStyle, &IDisplayPreferences::GetOption) ? GUILib::kGridDots
                                                                           : GUILib::kGridDottedLines);
  graph.SetGridVisible(read(kPrefShowGrid, &IDisplayPreferences::GetFlag) != 0);
  graph.SetCommentsVisible(read(kPrefShowComments, &IDisplayPreferences::GetInt) != 0);
  DWORD style = kCommentStyleBase;
  // Adding sets the bit only as long as the base value does not contain it already; the same goes
  // for the next line.
  if (read(kPrefCommentStyleA, &IDisplayPreferences::GetInt)) style += 0x20000000;
  if (read(kPrefCommentStyleB, &IDisplayPreferences::GetInt)) style += 0x10000000;
  graph.SetCommentFlags(style);
  if (graph.GetHandle()) {
    InvalidateRect(graph.GetHandle(), nullptr, FALSE);
    UpdateWindow(graph.GetHandle());
  }
}

// --- read-outs ---

void OxaventPlotView::SetReadOuts(const float* values) {
  // Null means there is no cursor position to show, and both texts are emptied. Otherwise values
  // must point to two floats, x and then y.
  if (!values) {
    xReadOut.text.clear();
    yReadOut.text.clear();
    return;
  }
  auto text = [&](const wchar_t* prefix, double value, int decimals, int quantity) {
    std::wstring t = prefix + Fixed(value, decimals);
    const std::wstring units = ColumnUnits(quantity);
    if (!units.empty()) t += L" " + units;
    return t;
  };
  // Time on the x axis gets one decimal and everything else three: 12.34 with the units s reads "x
  // = 12.3 s".
  xReadOut.text = text(L"x = ", values[0], xQuantity == Time ? 1 : 3, xQuantity);
  yReadOut.text = text(L"y = ", values[1], 3, yQuantity);
}

void OxaventPlotView::EvCursorValues(WPARAM wParam, LPARAM lParam) {
  // Only this view's own graph reports cursor values.
  if (!graph.GetHandle() || reinterpret_cast<HWND>(wParam) != graph.GetHandle()) return;
  // lParam carries a pointer that is used only during this message; the values are turned into
  // text at once and the pointer is not kept.
  SetReadOuts(reinterpret_cast<const float*>(lParam));
  // The read-outs have no windows of their own, so they are drawn straight into the view's client
  // area without waiting for a paint message.
  OWL::TClientDC dc(GetHandle());
  xReadOut.Draw(dc);
  yReadOut.Draw(dc);
}

void OxaventPlotView::ForgetPrintout(OxaventPlotPrintout* printout) {
  // Takes out every entry for this printout; one that is not in the list changes nothing.
  printouts.erase(std::remove(printouts.begin(), printouts.end(), printout), printouts.end());
}

}  // namespace Oxavent
