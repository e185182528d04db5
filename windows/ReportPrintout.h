// The module's printed report on one recording: framed sections of the
// settings on the first page, then the document's open plots two to a row in
// square cells, then the pages of the log window's table; each page numbered
// at its bottom.
//
// The report has no page count in advance. The first page drawn in a print run
// lays out every page with that page's DC (the pages before it laid out without
// being drawn), so pages may be asked in any order or again; IsLastPage
// answers from that plan. The plots are walked as a list taken when printing
// begins, in view-class order; a view closed since is left out of its cell.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/IOxaventChildDoc.h"
#include "foundation/InterfacePtr.h"
#include "framework/NUXPrintout.h"
#include "graph/TextFormat.h"
#include "platform/owl/dc.h"

namespace Oxavent {

class COxaventDoc;
class OxaventSettingsRecord;
class ViewBase;

inline constexpr int kReportPrintoutKind = 2;
// Space between boxes, rows of plots and the number band; text inset in a box.
inline constexpr int kReportGap = 20;
// Section texts: tab stops every 14 characters.
inline constexpr UINT kSectionFormat = 0x0EC0;  // DT_EXPANDTABS | DT_TABSTOP | 14 << 8

// Words of text refilled into lines of width below `width`: every word is
// followed by one blank, and a line break comes before the word at which the
// running width reaches `width`. The text's own line breaks are dropped.
void WrapText(OWL::TDC& dc, GUILib::TextFormat& format, int width, std::wstring& text);
// The same with the width of a word (with its blank) told by extentOf.
void WrapText(const std::function<int(const std::wstring&)>& extentOf, int width, std::wstring& text);

class ReportPrintout : public NUXPrintout {
 public:
  // object may be null; it is the module document or the report prints nothing.
  // Count 0: the creator takes the first reference.
  ReportPrintout(IOxaventChildDoc* object, const wchar_t* title);
  ~ReportPrintout() override;

  // Starts a run afresh: E_FAIL without a document or its settings.
  HRESULT STDMETHODCALLTYPE BeginPrinting() override;
  // True once the plan exists and the page is beyond its last page.
  int STDMETHODCALLTYPE IsLastPage(int page) override;
  // Passed on to the table's printout.
  HRESULT STDMETHODCALLTYPE PrintHook3(int first, int second, int third) override;
  // Keeps the two handles for the table's printout, then the base's set-up.
  HRESULT STDMETHODCALLTYPE SetupDC(const RECT* page, HDC screen, HDC printer) override;

  // The sections: each framed box (its height follows its text, cut at the
  // rectangle's bottom) drawn at the top of rect; the box.
  OWL::TRect DrawGeneralDetails(OWL::TDC& dc, const OWL::TRect& rect) { return DrawSection(dc, rect, kGeneral, true); }
  OWL::TRect DrawSubjectDetails(OWL::TDC& dc, const OWL::TRect& rect) { return DrawSection(dc, rect, kSubject, true); }
  OWL::TRect DrawEnvironmentDetails(OWL::TDC& dc, const OWL::TRect& rect) {
    return DrawSection(dc, rect, kEnvironment, true);
  }
  OWL::TRect DrawCalibrationDetails(OWL::TDC& dc, const OWL::TRect& rect) {
    return DrawSection(dc, rect, kCalibration, true);
  }
  // One bold line centred at the top of the cell; its measured rectangle.
  OWL::TRect DrawPlotCaption(OWL::TDC& dc, const std::wstring& text, const OWL::TRect& cell, bool measureOnly);
  // "n." centred in the band.
  void DrawPageNumber(OWL::TDC& dc, const OWL::TRect& band, int number);

  // The lines of a section as drawn (each ended by a line break). The subject's
  // comments are wrapped for a box of the given width on dc.
  std::wstring GeneralText();
  std::wstring SubjectText(OWL::TDC& dc, int boxWidth);
  std::wstring EnvironmentText();
  std::wstring CalibrationText();

  // What the plan holds, for inspection: pages, and per page the plot cells
  // and the table's page (-1: none).
  struct PlotCell {
    size_t view;  // index into the walk's views
    OWL::TRect rect;
  };
  struct PagePlan {
    bool sections = false;
    std::vector<PlotCell> cells;
    int tablePage = -1;
  };
  const std::vector<PagePlan>& Plan() const { return plan_; }
  const std::vector<ViewBase*>& Views() const { return views; }
  bool Planned() const { return planned_; }

 protected:
  void DrawPage(int page, PrintoutDC& dc, const RECT* rect) override;
  int GetNumPages() override { return 0; }

 private:
  enum Section { kGeneral, kSubject, kEnvironment, kCalibration };
  OxaventSettingsRecord* Settings() const;
  OWL::TRect DrawSection(OWL::TDC& dc, const OWL::TRect& rect, Section section, bool draw);
  std::wstring SelectionText();
  // Bottom of the last section box + gap on page 0 (nothing drawn).
  int SectionsBottom(OWL::TDC& dc, const OWL::TRect& page, int contentBottom, bool draw);
  int TitleHeight(OWL::TDC& dc);
  void MakePlan(OWL::TDC& dc, const OWL::TRect& page);
  void DrawTablePage(int tablePage, const RECT& content, bool last);
  void ReleaseTable();

  ReleaseInterfacePtr<IOxaventChildDoc> childDoc;
  COxaventDoc* doc = nullptr;
  std::vector<ViewBase*> views;  // the walk, in view-class order; checked against the document's set
  ReleaseInterfacePtr<INUXPrintout> tablePrintout;
  std::wstring title;
  std::vector<PagePlan> plan_;
  bool planned_ = false;
  int tablePages = 0;
  HDC screenDC = nullptr;   // of the last set-up
  HDC printerDC = nullptr;
};

}  // namespace Oxavent
