/*
 * Registers a factory for the printed report and takes the report from plan to page. BeginPrinting
 * resets the run, lists the plot views and starts the table's printout. SetupDC must then store
 * the two handles before DrawPage, because MakePlan passes them to the table to get its page
 * count. The first DrawPage makes the plan, and later ones look up their entry in it. Planning and
 * drawing share SectionsBottom and TitleHeight, so the boxes land where the plan left room for
 * them.
 */
#include "windows/ReportPrintout.h"

#include <algorithm>
#include <array>

#include "engine/COxaventDoc.h"
#include "engine/ReportMaker.h"
#include "platform/host/NUXDocuments.h"
#include "windows/OxaventPlotView.h"
#include "windows/PlotKinds.h"
#include "windows/ReportTable.h"

namespace Oxavent {

namespace {

const wchar_t* const kFaceName = L"Arial";
constexpr UINT kLineFormat = DT_CENTER | DT_SINGLELINE | DT_EXPANDTABS;

// The object's IDocument, held while the base takes its own reference.
ReleaseInterfacePtr<IUnknown> OwnerOf(IOxaventChildDoc* object) {
  ReleaseInterfacePtr<IUnknown> owner;
  IDocument* document = nullptr;
  // QueryInterface returns a counted pointer; Attach takes that count over without adding another.
  if (object && SUCCEEDED(object->QueryInterface(IID_PPV_ARGS(&document))) && document) owner.Attach(document);
  return owner;
}

std::wstring TitleOf(OxaventPlotView& plot) {
  const wchar_t* text = plot.GetViewTitle().CStr();
  return text ? text : L"";
}

// The rank of a plot view in view-class order (the plot kinds 4 to 11).
int ClassRank(ViewBase* view) {
  static const std::array<const std::wstring*, 8> kOrder = {&kVol_VO2Name,  &kVol_VCO2Name, &kVCO2_VO2Name,
                                                           &kRER_TimeName, &kREE_TimeName, &kVO2_TimeName,
                                                           &kVCO2_TimeName, &kVol_TimeName};
  // The title decides the kind: a plot titled kRER_TimeName ranks 3. A view with another title, or
  // one that is no plot view, ranks 8 and sorts behind the known kinds.
  if (auto* plot = dynamic_cast<OxaventPlotView*>(view)) {
    const std::wstring title = TitleOf(*plot);
    for (size_t i = 0; i < kOrder.size(); ++i)
      if (*kOrder[i] == title) return int(i);
  }
  return int(kOrder.size());
}

INUXPrintout* MakeReportPrintout(IOxaventChildDoc* document, const wchar_t* title) {
  auto* report = new ReportPrintout(document, title);
  report->AddRef();
  return report;
}

// Runs during static initialisation, so the engine can make a report through the function pointer
// without naming this class.
const bool kMakerSet = (SetReportMaker(&MakeReportPrintout), true);

}  // namespace

// doc is null when the object is null or no COxaventDoc; Settings then gives null and
// BeginPrinting fails.
ReportPrintout::ReportPrintout(IOxaventChildDoc* object, const wchar_t* title)
    : NUXPrintout(OwnerOf(object).Get(), WYK::String(title ? title : L""), kReportPrintoutKind, WYK::Bitset()),
      childDoc(object),
      doc(dynamic_cast<COxaventDoc*>(object)),
      title(title ? title : L"") {
  (void)kMakerSet;
}

ReportPrintout::~ReportPrintout() { ReleaseTable(); }

OxaventSettingsRecord* ReportPrintout::Settings() const { return doc ? doc->Record() : nullptr; }

HRESULT ReportPrintout::BeginPrinting() {
  views.clear();
  plan_.clear();
  planned_ = false;
  tablePages = 0;
  ReleaseTable();
  OxaventSettingsRecord* settings = Settings();
  if (!settings) return E_FAIL;
  views.assign(doc->PlotViews().begin(), doc->PlotViews().end());
  // The document's set is not ordered by kind. A stable sort keeps plots of one kind in the order
  // in which the set gave them.
  std::stable_sort(views.begin(), views.end(),
                   [](ViewBase* a, ViewBase* b) { return ClassRank(a) < ClassRank(b); });
  if (settings->reportOptions.allViews) {
    tablePrintout.Attach(MakeLogTablePrintout(*doc));
    // A table that can't begin is dropped, and the report goes on without its pages.
    if (tablePrintout && FAILED(tablePrintout->BeginPrinting())) tablePrintout.Release();
  }
  return S_OK;
}

// Pages count from 0: with a plan of 5 pages, page 4 gives 0 and page 5 gives 1. Until a first
// page has been drawn there is no plan and the answer is 0.
int ReportPrintout::IsLastPage(int page) { return planned_ && page >= int(plan_.size()) ? 1 : 0; }

HRESULT ReportPrintout::PrintHook3(int first, int second, int third) {
  if (tablePrintout) {
    INUXPrintoutEx* ex = nullptr;
    if (SUCCEEDED(tablePrintout->QueryInterface(IID_PPV_ARGS(&ex)))) {
      ex->PrintHook3(first, second, third);
      ex->Release();
    }
  }
  return S_OK;
}

HRESULT ReportPrintout::SetupDC(const RECT* page, HDC screen, HDC printer) {
  screenDC = screen;
  printerDC = printer;
  return NUXPrintout::SetupDC(page, screen, printer);
}

int ReportPrintout::TitleHeight(OWL::TDC& dc) {
  GUILib::TextFormat format;
  format.SetFont(dc, kFaceName, 0, true);
  OWL::TRect r(0, 0, 0, 0);
  // An empty title is measured as a blank, which still has the height of a line, so room for the
  // page number remains.
  format.MeasureText(dc, r, title.empty() ? std::wstring(L" ") : title, kLineFormat);
  return r.Height();
}

int ReportPrintout::SectionsBottom(OWL::TDC& dc, const OWL::TRect& page, int contentBottom, bool draw) {
  const ReportOptions& o = Settings()->reportOptions;
  OWL::TRect box = DrawSection(dc, OWL::TRect(page.left, page.top, page.right, contentBottom), kGeneral, draw);
  const std::array<std::pair<bool, Section>, 3> further = {
      {{o.subjectDetails, kSubject}, {o.environment, kEnvironment}, {o.calibration, kCalibration}}};
  for (auto [wanted, section] : further) {
    if (!wanted) continue;
    // The top is held at the limit: with contentBottom 900 and a box ending at 890, the next one
    // starts at 900, not 910, and has no height.
    const int top = std::min(box.bottom + kReportGap, contentBottom);
    box = DrawSection(dc, OWL::TRect(page.left, top, page.right, contentBottom), section, draw);
  }
  return box.bottom + kReportGap;
}

void ReportPrintout::MakePlan(OWL::TDC& dc, const OWL::TRect& page) {
  plan_.clear();
  planned_ = true;
  plan_.emplace_back();
  OxaventSettingsRecord* settings = Settings();
  if (!settings) return;  // a detached document: one empty page ends the report
  plan_[0].sections = true;
  const int L = page.left, T = page.top, B = page.bottom;
  const int contentBottom = B - TitleHeight(dc) - kReportGap;
  int y = SectionsBottom(dc, page, contentBottom, false);
  if (!settings->reportOptions.allViews) return;

  // Two square cells to a row; a row that does not fit goes on to the next
  // page, except on a page that holds nothing yet, which takes it shrunk.
  const int half = (page.right - L) / 2;
  size_t p = 0;
  bool fresh = false;  // page 0 holds the sections
  for (size_t v = 0; v < views.size(); v += 2) {
    // On a page 1000 wide and 1400 high, half is 500. If the sections leave y at 620, the first
    // row ends at 1120 and y becomes 1140; the second would end at 1640, so it opens a new page at
    // the top. On a page only 400 high the side shrinks to 399.
    int side = half;
    if (y + side >= B) {
      if (!fresh) {
        plan_.emplace_back();
        ++p;
        y = T;
        fresh = true;
      }
      if (y + side >= B) side = std::max(1, B - y - 1);
    }
    for (size_t k = v; k < std::min(v + 2, views.size()); ++k) {
      const int left = L + int(k - v) * half;
      plan_[p].cells.push_back({k, OWL::TRect(left, y, left + side, y + side)});
    }
    y += side + kReportGap;
    fresh = false;
  }

  if (!tablePrintout) return;
  const RECT content{L, T, page.right, contentBottom};
  // The table is set up with the page less the number band before it is asked for its page count,
  // so that it counts for the space it will be printed in.
  tablePrintout->SetupDC(&content, screenDC, printerDC ? printerDC : screenDC);
  int count = 0;
  if (FAILED(tablePrintout->GetPageCount(&count)) || count <= 0) {
    ReleaseTable();
    return;
  }
  tablePages = count;
  for (int n = 0; n < count; ++n) {
    plan_.emplace_back();
    plan_.back().tablePage = n;
  }
}

void ReportPrintout::DrawPage(int page, PrintoutDC& target, const RECT* rect) {
  if (!rect || page < 0) return;
  OWL::TDC dc(target.GetHDC());
  const OWL::TRect P(*rect);
  if (!planned_) MakePlan(dc, P);
  if (page >= int(plan_.size())) return;  // beyond the report: nothing
  const PagePlan& plan = plan_[size_t(page)];

  OWL::TRegion clip(P);
  dc.SelectClipRgn(clip);
  const int h = TitleHeight(dc);
  DrawPageNumber(dc, OWL::TRect(P.left, P.bottom - h, P.right, P.bottom), page + 1);
  const int contentBottom = P.bottom - h - kReportGap;
  if (plan.sections && Settings()) SectionsBottom(dc, P, contentBottom, true);

  for (const PlotCell& cell : plan.cells) {
    ViewBase* view = views[cell.view];
    // The list holds plain pointers, so the set is searched by address before the view is touched;
    // the cast below would read a destroyed object.
    if (!doc || !doc->PlotViews().count(view)) continue;  // closed since printing began
    auto* plot = dynamic_cast<OxaventPlotView*>(view);
    if (!plot) continue;
    const OWL::TRect caption = DrawPlotCaption(dc, TitleOf(*plot), cell.rect, false);
    const int ch = caption.Height();
    // A caption height is taken off at the bottom too, which keeps the plot clear of the page
    // number in a cell that reaches almost to the page's bottom.
    const OWL::TRect area(cell.rect.left, cell.rect.top + ch, cell.rect.right, cell.rect.bottom - ch);
    if (area.Height() > 0 && area.Width() > 0) {
      PrintoutDC* printer = PrintDC();
      // When the target is not the printer's own DC, the plot is drawn through a preview DC made
      // from both handles.
      if (printer && printer->GetHDC() != dc.GetHDC()) {
        OWL::TPreviewDCBase preview(dc.GetHDC(), printer->GetHDC());
        plot->DrawPlot(preview, area);
      } else {
        plot->DrawPlot(dc, area);
      }
      // Puts the page's clip back, so that a clip set while drawing one plot does not cut the
      // next.
      dc.SelectClipRgn(clip);
    }
  }

  if (plan.tablePage >= 0 && tablePrintout) {
    const RECT content{P.left, P.top, P.right, contentBottom};
    DrawTablePage(plan.tablePage, content, plan.tablePage + 1 >= tablePages);
  }
  dc.RestoreObjects();
}

void ReportPrintout::DrawTablePage(int tablePage, const RECT& content, bool last) {
  // Its own DCs on every page it draws, from the page's two handles.
  if (SUCCEEDED(tablePrintout->SetupDC(&content, screenDC, printerDC ? printerDC : screenDC)))
    tablePrintout->PrintPage(tablePage, &content);
  if (last) ReleaseTable();
}

void ReportPrintout::ReleaseTable() {
  // With no table held there is nothing to do, so BeginPrinting, MakePlan and the destructor can
  // call this without checking first.
  if (!tablePrintout) return;
  const RECT none{};
  tablePrintout->SetupDC(&none, nullptr, nullptr);
  tablePrintout.Release();
}

OWL::TRect ReportPrintout::DrawPlotCaption(OWL::TDC& dc, const std::wstring& text, const OWL::TRect& cell,
                                           bool measureOnly) {
  GUILib::TextFormat format;
  format.SetFont(dc, kFaceName, 0, true);
  OWL::TRect measured = cell;
  format.MeasureText(dc, measured, text, kLineFormat);
  if (!measureOnly) format.DrawText(dc, cell, text, kLineFormat);
  return measured;
}

void ReportPrintout::DrawPageNumber(OWL::TDC& dc, const OWL::TRect& band, int number) {
  GUILib::TextFormat format;
  format.SetFont(dc, kFaceName, 0, false);
  format.DrawText(dc, band, std::to_wstring(number) + L".", DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace Oxavent
