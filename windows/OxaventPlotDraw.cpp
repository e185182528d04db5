// The plot view's drawing into any DC, its copy to the clipboard as a picture
// and its printout.
#include <algorithm>

#include "platform/win32/clipboard.h"
#include "platform/win32/paint.h"
#include "windows/OxaventPlotPrintout.h"
#include "windows/OxaventPlotView.h"

namespace Oxavent {

namespace {

// Lower limit for the left and bottom margins, which also holds when measuring an axis gives
// nothing. It equals the margin that Layout uses on the screen.
constexpr int kMinimumMargin = 60;
constexpr int kMeasureDigits = 10;
constexpr DWORD kPrintScaleStyle = 8;

// While it lives, the graph draws on other scales with a grey grid; its own
// scales and grid colour come back however the drawing ends.
class GraphOnLoan {
 public:
  // The caller passes the graph's own scales because they are not read from the graph; the grid
  // colour is read before it is changed.
  GraphOnLoan(GUILib::CGraph2D& graph, IScale* x, IScale* y, IScale* ownX, IScale* ownY)
      : graph_(graph), ownX_(ownX), ownY_(ownY), gridColour_(graph.GetGridColour()) {
    graph_.SetGridColour(kCopyGridGrey);
    graph_.SetScales(x, y);
  }
  ~GraphOnLoan() {
    graph_.SetGridColour(gridColour_);
    graph_.SetScales(ownX_, ownY_);
  }
  GraphOnLoan(const GraphOnLoan&) = delete;
  GraphOnLoan& operator=(const GraphOnLoan&) = delete;

 private:
  GUILib::CGraph2D& graph_;
  IScale* ownX_;
  IScale* ownY_;
  COLORREF gridColour_;
};

// Copies units and range, each only if it could be read. Either scale may be null, as when an axis
// control was never made.
void CopyScale(IScale* from, IScale* to) {
  if (!from || !to) return;
  ScaleUnitRecord record{};
  IWYKString* units = nullptr;
  if (SUCCEEDED(from->GetUnits(&record, &units))) to->SetUnits(&record, units);
  // Released whatever GetUnits returned, so a string handed out along with a failure is not
  // leaked.
  if (units) units->Release();
  ScaleRange range{};
  if (SUCCEEDED(from->GetRange(&range))) to->SetRange(&range);
}

}  // namespace

// Draws with newly made scales instead of the axis controls, so placing them for paper or a
// picture does not move what is on the screen. If either scale cannot be made, nothing is drawn.
void OxaventPlotView::DrawPlot(OWL::TDC& dc, const OWL::TRect& rect) {
  IDragScaleFactory* factory = GetDragScaleFactory();
  if (!factory) return;
  ReleaseInterfacePtr<IScale> x, y;
  if (FAILED(factory->CreateScale(kScaleMargin, kScaleMargin, kXScaleId, x.Out())) || !x ||
      FAILED(factory->CreateScale(kScaleMargin, kScaleMargin, kYScaleId, y.Out())) || !y)
    return;
  for (IScale* s : {x.Get(), y.Get()}) {
    ReleaseInterfacePtr<IScaleStyle> style;
    if (SUCCEEDED(s->QueryInterface(uuidof<IScaleStyle>(), reinterpret_cast<void**>(style.Out()))) && style)
      style->SetStyle(kPrintScaleStyle);
    s->SetParts(0xFFFF);
  }

  // Stays null for an ordinary DC. For a preview DC it is the attribute DC, so that text is
  // measured for the printer while the output goes to the screen.
  HDC measure = nullptr;
  if (auto* preview = dynamic_cast<OWL::TPreviewDCBase*>(&dc)) measure = preview->GetAttributeHDC();
  int ex = 0, ey = 0;
  x->MeasureExtent(kMeasureDigits, dc, measure, &ex);
  y->MeasureExtent(kMeasureDigits, dc, measure, &ey);

  CopyScale(xAxis.Control(), x.Get());
  CopyScale(yAxis.Control(), y.Get());
  WYK::String xName(ColumnName(xQuantity).c_str()), yName(ColumnName(yQuantity).c_str());
  x->SetTitle(xName.Rep());
  y->SetTitle(yName.Rep());

  // The y axis's extent sets the left margin and the x axis's extent the bottom one. With both at
  // 45 the minimum of 60 applies, and a 600 by 400 rectangle gives a graph from (60, 20) to (580,
  // 340).
  const int w = std::max(ey, kMinimumMargin), h = std::max(ex, kMinimumMargin);
  const OWL::TRect g(rect.left + w, rect.top + h / 3, rect.right - w / 3, rect.bottom - h);
  // Each axis reaches 6 units past the graph at both ends, the counterpart of kScaleMargin.
  const RECT xRect{g.left - 6, g.bottom, g.right + 6, rect.bottom};
  const RECT yRect{rect.left, g.top - 6, g.left, g.bottom + 6};
  x->SetPlacement(&xRect);
  x->Draw(dc, measure, VARIANT_FALSE);
  y->SetPlacement(&yRect);
  y->Draw(dc, measure, VARIANT_FALSE);

  // Declared after x and y, so it is destroyed before them and the graph has its own scales back
  // before these are released.
  GraphOnLoan loan(graph, x.Get(), y.Get(), xAxis.Control(), yAxis.Control());
  graph.Paint(dc, false, g);
}

bool OxaventPlotView::OnCopy() {
  HWND window = GetHandle();
  if (!window) return true;
  OWL::TClientDC client(window);
  RECT area{};
  GetClientRect(window, &area);
  const int w = area.right - area.left, h = area.bottom - area.top;
  const int horzRes = client.GetDeviceCaps(HORZRES), vertRes = client.GetDeviceCaps(VERTRES);
  if (horzRes <= 0 || vertRes <= 0) return true;
  // Converts pixels to the hundredths of a millimetre that a metafile frame is given in. On a
  // screen 1920 pixels and 508 mm wide, 800 pixels give 800 * 50800 / 1920 = 21166, about 212 mm.
  const int width = w * (client.GetDeviceCaps(HORZSIZE) * 100) / horzRes;
  const int height = h * (client.GetDeviceCaps(VERTSIZE) * 100) / vertRes;
  const OWL::TRect bounds(0, 0, width, height);

  // The picture is drawn first; the clipboard is held only to hand it over.
  HENHMETAFILE picture = nullptr;
  {
    OWL::TEnhMetaFileDC recorder(client, nullptr, &bounds, nullptr);
    if (!recorder.GetHDC()) return true;
    DrawPlot(recorder, OWL::TRect(area));
    picture = recorder.Close();
  }
  if (!picture) return true;
  if (!OpenClipboard(window)) {
    DeleteEnhMetaFile(picture);
    return true;
  }
  EmptyClipboard();
  // Once the call succeeds the clipboard owns the picture, so it is deleted here only on failure.
  if (!SetClipboardData(CF_ENHMETAFILE, reinterpret_cast<HANDLE>(picture))) DeleteEnhMetaFile(picture);
  CloseClipboard();
  return true;
}

OxaventPlotPrintout* OxaventPlotView::MakePrintout() {
  auto* printout = new (std::nothrow) OxaventPlotPrintout(documentObject.Get(), this, title);
  if (!printout) return nullptr;
  // A new printout has count 0; this reference belongs to the caller, who must release it. Null
  // means there was no memory.
  printout->AddRef();
  return printout;
}

bool OxaventPlotView::OnPrint() {
  if (OxaventPlotPrintout* printout = MakePrintout()) {
    if (IHostPrintService* print = GetPrintInterface()) print->PrintPrintout(printout, 1);
    printout->Release();
  }
  return true;
}

LONG OxaventPlotView::OnPrintout() {
  if (OxaventPlotPrintout* printout = MakePrintout()) {
    if (IHostPrintService* print = GetPrintInterface()) print->SubmitPrintout(printout);
    printout->Release();
  }
  return 1;
}

}  // namespace Oxavent
