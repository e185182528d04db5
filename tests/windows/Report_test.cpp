// The printed report over a module document: the sections' lines, the wrapping
// of the comments, and the pages it lays out for the plots and the log table,
// in any order they are asked and on any page shape.
#include "windows/ReportPrintout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FormatTimeOfDay.h"
#include "host/services/PrintService.h"
#include "platform/win32/testhooks/gdi_hooks.h"
#include "platform/win32/testhooks/screenshot_hooks.h"
#include "platform/win32/user.h"
#include "tests/engine/DocFixture.h"
#include "tests/windows/TestApplication.h"
#include "windows/OxaventPlotView.h"
#include "windows/OxaventTextView.h"
#include "windows/PlotKinds.h"

namespace {

using Oxavent::OxaventPlotView;
using Oxavent::ReportPrintout;
using Oxavent::ResultColumn;

// A white bitmap to print on, at the screen's resolution.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    Clear();
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC Get() const { return dc_; }
  RECT Page() const { return RECT{0, 0, w_, h_}; }
  void Clear() {
    RECT all = Page();
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // Pixels that are not white inside r.
  int Ink(const RECT& r) const {
    int n = 0;
    for (int y = std::max(LONG(0), r.top); y < std::min(LONG(h_), r.bottom); ++y)
      for (int x = std::max(LONG(0), r.left); x < std::min(LONG(w_), r.right); ++x) n += GetPixel(dc_, x, y) != 0xFFFFFF;
    return n;
  }

 private:
  int w_, h_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

class ReportTest : public doctest::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    windowstest::App();
    GasChannels(L"\u00B0C", 1000);
    MakeDoc();
    Settings().enabled = true;
    Settings().channels.flowChannel = 0;
    Settings().channels.o2Channel = 1;
    Settings().channels.co2Channel = 2;
    Doc()->BuildResultTable(false);
    Doc()->QueryInterface(uuidof<IDocument>(), reinterpret_cast<void**>(document.Out()));
    frame = CreateWindowExW(0, L"STATIC", L"frame", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                            nullptr, nullptr);
    parent = std::make_unique<OWL::TWindow>(frame);
  }
  void TearDown() override {
    views.clear();
    logWindow.reset();
    parent.reset();
    DestroyWindow(frame);
    document.Release();
    DocTest::TearDown();
  }

  OxaventPlotView* AddView(const std::wstring& name) {
    auto view = std::make_unique<OxaventPlotView>(ResultColumn::Time, ResultColumn::VO2, name, parent.get(), nullptr,
                                                  nullptr, document.Get(), nullptr);
    view->Attr.W = 400;
    view->Attr.H = 300;
    EXPECT_TRUE(view->Create());
    views.push_back(std::move(view));
    return views.back().get();
  }
  void OpenLogWindow(int rows) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < 8; ++c) Table()->AppendValue(c, float(r + c));
    logWindow = std::make_unique<Oxavent::OxaventTextView>(parent.get(), nullptr, nullptr, document.Get(), nullptr);
    logWindow->Attr.W = 600;
    logWindow->Attr.H = 400;
    ASSERT_TRUE(logWindow->Create());
  }
  ReleaseInterfacePtr<ReportPrintout> MakeReport(Oxavent::IOxaventChildDoc* object) {
    ReleaseInterfacePtr<ReportPrintout> report;
    report.Attach(new ReportPrintout(object, L"Recording : Oxavent Report"));
    report->AddRef();
    return report;
  }
  ReleaseInterfacePtr<ReportPrintout> MakeReport() { return MakeReport(Doc()); }
  void Options(bool subject, bool environment, bool calibration, bool allViews) {
    Settings().reportOptions = {subject, calibration, allViews, environment};
  }
  // Prints page n of the report on the canvas.
  static void Print(ReportPrintout& report, Canvas& canvas, int n) {
    const RECT page = canvas.Page();
    ASSERT_EQ(report.SetupDC(&page, canvas.Get(), nullptr), S_OK);
    ASSERT_EQ(report.PrintPage(n, &page), S_OK);
  }
  // Every page, as a print service asks them; the number printed.
  static int PrintAll(ReportPrintout& report, Canvas& canvas) {
    EXPECT_EQ(report.BeginPrinting(), S_OK);
    int n = 0;
    for (; !report.IsLastPage(n) && n < 100; ++n) Print(report, canvas, n);
    return n;
  }
  static std::wstring TimeText(double seconds) {
    WYK::String text;
    FormatTimeOfDay(TimeOfDay{seconds}, text);
    return text.CStr();
  }

  ReleaseInterfacePtr<IDocument> document;
  HWND frame = nullptr;
  std::unique_ptr<OWL::TWindow> parent;
  std::vector<std::unique_ptr<OxaventPlotView>> views;
  std::unique_ptr<Oxavent::OxaventTextView> logWindow;
};

}  // namespace

TEST(ReportWrapText, WordsAreRefilledBelowTheWidth) {
  // Every character 10 units wide, the blank included.
  const auto extent = [](const std::wstring& word) { return int(word.size()) * 10; };
  struct Case {
    std::wstring text;
    int width;
    std::wstring wrapped;
  };
  const Case cases[] = {
      {L"", 100, L""},
      {L" \t\r\n ", 100, L""},
      {L"a bb ccc", 30, L"a \nbb \nccc "},                // "bb " brings the running width to 50
      {L"a bb ccc", 100, L"a bb ccc "},                   // all below 100: one line, a blank after each word
      {L"one\ntwo\r\n\tthree", 1000, L"one two three "},  // the text's own breaks are dropped
      {L"abcd", 50, L"\nabcd "},                          // a first word as wide as the width: a break first
      {L"a  verylongword b", 60, L"a \nverylongword \nb "},  // a word wider than the width alone on its line
      {L"ab cd", 61, L"ab cd "},                          // 30 + 30 = 60 < 61
      {L"ab cd", 60, L"ab \ncd "},                        // reaching the width breaks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    std::wstring text = c.text;
    Oxavent::WrapText(extent, c.width, text);
    EXPECT_EQ(text, c.wrapped);
  }
}

TEST_F(ReportTest, SectionLinesAndTheirNumbers) {
  auto& s = Settings();
  s.averagingTime = 12.5;
  s.subject.name = L"A. Subject";
  s.subject.age = 41;
  s.subject.weight = 70;
  s.subject.height = 180;
  s.subject.gender = 3;
  s.subject.idNumber = L"X-7";
  s.subject.comments = L"first\nsecond";
  s.environment.volumeType = Oxavent::Inspired;
  s.environment.pressure = 760;
  s.environment.humidity = 0.5;
  s.environment.temperatureUnit = Oxavent::Fahrenheit;
  s.environment.airTemperature = 77.123456789;  // six significant digits
  s.environment.breathTemperature = 1234567.0;
  host->ClearSelection();
  auto report = MakeReport();
  EXPECT_EQ(report->GeneralText(),
            L"General Details\n\nData Selection:\tNo Selection\nAveraging Time:\t12.5 s\n");
  Canvas canvas(600, 800);
  OWL::TDC dc(canvas.Get());
  EXPECT_EQ(report->SubjectText(dc, 2000),
            L"Subject Details\n\nName:\tA. Subject\nAge:\t41 years\nWeight: \t70 kg\nHeight:\t180 cm\n"
            L"Gender: \t\nID Number:\tX-7\nComments:\nfirst second \n");
  EXPECT_EQ(report->EnvironmentText(),
            L"Environment Details\n\nVolume Type:\tInspired\nAtmospheric Pressure:\t760 mmHg\n"
            L"Atmospheric Humidity:\t50%\nAtmospheric Temperature:\t77.1235 \u00B0F\n"
            L"Breath Temperature:\t1.23457e+06 \u00B0F\n");
  s.environment.volumeType = Oxavent::Expired;
  s.environment.temperatureUnit = 7;
  EXPECT_NE(report->EnvironmentText().find(L"Volume Type:\tExpired\n"), std::wstring::npos);
  EXPECT_NE(report->EnvironmentText().find(L"Breath Temperature:\t1.23457e+06 \n"), std::wstring::npos);
  for (auto [gender, text] : {std::pair{0, L"Unknown"}, {1, L"Female"}, {2, L"Male"}})
    EXPECT_NE((s.subject.gender = gender, report->SubjectText(dc, 2000)).find(L"Gender: \t" + std::wstring(text)),
              std::wstring::npos);
}

TEST_F(ReportTest, CalibrationLinesFollowThePointsAndTheResult) {
  auto& s = Settings();
  auto report = MakeReport();
  s.calibrated = true;  // no points: nothing is said of a result
  EXPECT_EQ(report->CalibrationText(), L"Calibration Details\n\nNo calibration has been performed.\n");
  s.calibrationPoints = {{0, 1, L"%O2", 2.143, 0.0012, 20.93}, {1, 2, L"%CO2", 0.82, 0.0012, 4.0}};
  const std::wstring succeeded = report->CalibrationText();
  EXPECT_EQ(succeeded.rfind(L"Calibration Details\n\nChannel 1 (%O2). ", 0), 0u) << std::string(succeeded.begin(), succeeded.end());
  EXPECT_NE(succeeded.find(L"converted to 20.93 %O2.\nChannel 2 (%CO2). "), std::wstring::npos);
  EXPECT_NE(succeeded.find(L"converted to 4.00 %CO2.\n\nCalibration was successful.\n"), std::wstring::npos);
  s.calibrated = false;
  const std::wstring failed = report->CalibrationText();
  EXPECT_NE(failed.find(L"\n\nCalibration has failed.\nThe calculated calibration parameters do not provide "
                        L"sufficient resolution.\n"),
            std::wstring::npos);
  EXPECT_EQ(failed.find(L"successful"), std::wstring::npos);
}

// The selection as times of day from the recording's start; a host that
// cannot answer prints "No Selection".
TEST_F(ReportTest, TheSelectionIsPrintedAsTimesOfDay) {
  rec->SetStartTimeOfDay(9 * 3600 + 30 * 60);
  host->SetSelection({100, 0}, {500, 0});
  auto report = MakeReport();
  EXPECT_NE(report->GeneralText().find(L"Data Selection:\t" + TimeText(34201) + L" to " + TimeText(34205) + L"\n"),
            std::wstring::npos)
      << std::string(report->GeneralText().begin(), report->GeneralText().end());
  host->SetSelection({100, 0}, {500, 7});  // no block 7: LocatePosition refuses
  EXPECT_NE(report->GeneralText().find(L"Data Selection:\tNo Selection\n"), std::wstring::npos);
  host->SetSelection({100, 0}, {500, 0});
  host->SetSelectionFailure(E_FAIL);
  EXPECT_NE(report->GeneralText().find(L"Data Selection:\tNo Selection\n"), std::wstring::npos);
}

TEST_F(ReportTest, OnlyGeneralDetailsIsOnePageNumberedOne) {
  Options(false, false, false, false);
  AddView(Oxavent::kRER_TimeName);  // not printed without allViews
  auto report = MakeReport();
  Canvas canvas(600, 800);
  ASSERT_EQ(report->BeginPrinting(), S_OK);
  EXPECT_EQ(report->IsLastPage(0), 0);  // nothing laid out yet
  Print(*report.Get(), canvas, 0);
  ASSERT_EQ(report->Plan().size(), 1u);
  EXPECT_TRUE(report->Plan()[0].cells.empty());
  EXPECT_EQ(report->IsLastPage(1), 1);
  EXPECT_GT(canvas.Ink({0, 0, 600, 10}), 300);      // the top of the General box's frame
  EXPECT_GT(canvas.Ink({280, 770, 320, 800}), 5);     // "1." in the band at the bottom
  EXPECT_EQ(canvas.Ink({0, 200, 600, 760}), 0);     // nothing else
}

// Two square cells of half the page's width to a row, in view-class order; the
// row that does not fit under the sections starts page 1, left cell first; an
// odd count leaves the last right cell empty.
TEST_F(ReportTest, PlotsGoTwoToARowInViewClassOrderOverThePages) {
  for (const std::wstring* name : {&Oxavent::kVol_TimeName, &Oxavent::kRER_TimeName, &Oxavent::kVol_VO2Name,
                                   &Oxavent::kVCO2_VO2Name, &Oxavent::kREE_TimeName})
    AddView(*name);
  auto report = MakeReport();
  Canvas canvas(600, 900);
  const int pages = PrintAll(*report.Get(), canvas);
  const auto& plan = report->Plan();
  ASSERT_EQ(int(plan.size()), pages);
  std::vector<std::wstring> order;
  for (const auto& page : plan)
    for (const auto& cell : page.cells)
      order.push_back(dynamic_cast<OxaventPlotView*>(report->Views()[cell.view])->GetViewTitle().CStr());
  EXPECT_EQ(order, (std::vector<std::wstring>{Oxavent::kVol_VO2Name, Oxavent::kVCO2_VO2Name, Oxavent::kRER_TimeName,
                                              Oxavent::kREE_TimeName, Oxavent::kVol_TimeName}));
  ASSERT_GE(plan.size(), 2u);
  EXPECT_TRUE(plan[0].sections);
  const auto& first = plan[1].cells.at(0);
  EXPECT_EQ(first.rect.left, 0);
  EXPECT_EQ(first.rect.top, 0);  // the top of the next page
  size_t cells = 0;
  for (const auto& page : plan) {
    for (size_t k = 0; k < page.cells.size(); ++k) {
      const OWL::TRect& r = page.cells[k].rect;
      EXPECT_EQ(r.Width(), 300);
      EXPECT_EQ(r.Height(), 300);
      EXPECT_LT(r.bottom, 900);
      EXPECT_EQ(r.left, (cells + k) % 2 ? 300 : 0);
      if (k % 2) {
        EXPECT_EQ(r.top, page.cells[k - 1].rect.top);
      }
      if (k >= 2 && k % 2 == 0) {
        EXPECT_EQ(r.top, page.cells[k - 2].rect.top + 320);
      }
    }
    cells += page.cells.size();
  }
  EXPECT_EQ(cells, 5u);
  EXPECT_EQ(plan.back().cells.size() % 2, 1u);  // the last row's right cell stays empty
}

// Pages drawn out of order, again, or alone give the same layout; beyond the
// report nothing is drawn.
TEST_F(ReportTest, PagesMayBeAskedInAnyOrder) {
  for (const std::wstring* name : {&Oxavent::kVol_VO2Name, &Oxavent::kVol_VCO2Name, &Oxavent::kVCO2_VO2Name,
                                   &Oxavent::kRER_TimeName, &Oxavent::kREE_TimeName, &Oxavent::kVO2_TimeName})
    AddView(*name);
  Canvas canvas(600, 800);
  auto inOrder = MakeReport();
  const int pages = PrintAll(*inOrder.Get(), canvas);
  ASSERT_GE(pages, 2);
  const int last = pages - 1;

  auto backwards = MakeReport();
  ASSERT_EQ(backwards->BeginPrinting(), S_OK);
  canvas.Clear();
  Print(*backwards.Get(), canvas, last);  // laid out from the last page: the pages before not drawn
  const int lastInk = canvas.Ink(canvas.Page());
  EXPECT_GT(lastInk, 0);
  ASSERT_EQ(backwards->Plan().size(), inOrder->Plan().size());
  for (size_t p = 0; p < inOrder->Plan().size(); ++p) {
    ASSERT_EQ(backwards->Plan()[p].cells.size(), inOrder->Plan()[p].cells.size());
    for (size_t k = 0; k < inOrder->Plan()[p].cells.size(); ++k)
      EXPECT_EQ(backwards->Plan()[p].cells[k].rect, inOrder->Plan()[p].cells[k].rect);
  }
  EXPECT_EQ(backwards->IsLastPage(pages), 1);
  EXPECT_EQ(backwards->IsLastPage(pages - 1), 0);
  canvas.Clear();
  Print(*backwards.Get(), canvas, 0);  // a redraw of page 0 still has the sections
  EXPECT_GT(canvas.Ink({0, 0, 600, 10}), 300);
  canvas.Clear();
  Print(*backwards.Get(), canvas, last);
  EXPECT_EQ(canvas.Ink(canvas.Page()), lastInk);
  canvas.Clear();
  Print(*backwards.Get(), canvas, pages);
  Print(*backwards.Get(), canvas, pages + 5);
  EXPECT_EQ(canvas.Ink(canvas.Page()), 0);
}

// A page much wider than tall: each page takes one row of cells shrunk to fit,
// and the print run ends.
TEST_F(ReportTest, AWidePageStillEnds) {
  Options(false, false, false, true);
  for (const std::wstring* name : {&Oxavent::kVol_VO2Name, &Oxavent::kVol_VCO2Name, &Oxavent::kVCO2_VO2Name})
    AddView(*name);
  auto report = MakeReport();
  Canvas canvas(1200, 200);
  const int pages = PrintAll(*report.Get(), canvas);
  ASSERT_LT(pages, 100);
  const auto& plan = report->Plan();
  size_t cells = 0;
  for (size_t p = 1; p < plan.size(); ++p) {
    ASSERT_FALSE(plan[p].cells.empty()) << "page " << p;
    for (const auto& cell : plan[p].cells) {
      EXPECT_EQ(cell.rect.top, 0);
      EXPECT_LT(cell.rect.bottom, 200);
      EXPECT_EQ(cell.rect.Width(), cell.rect.Height());
    }
    cells += plan[p].cells.size();
  }
  EXPECT_EQ(cells + plan[0].cells.size(), 3u);
}

// The same through the host's print service on a wide sheet: the screen and
// printer DCs it hands over, the report's page count, the run's end.
TEST_F(ReportTest, ThePrintServicePrintsEveryPageOfAWideSheet) {
  win32::testhooks::PrintSettings sheet;
  sheet.widthMm = 400;
  sheet.heightMm = 60;
  win32::testhooks::SetPrintSettings(sheet);
  AddView(Oxavent::kVol_VO2Name);
  AddView(Oxavent::kVO2_TimeName);
  AddView(Oxavent::kRER_TimeName);
  host::PrintService* service = host::PrintService::Create();
  service->SetPageLimit(50);
  auto report = MakeReport();
  EXPECT_EQ(service->PrintPrintout(report.Get(), 2), S_OK);
  ASSERT_EQ(service->Jobs().size(), 1u);
  EXPECT_EQ(service->Jobs()[0].pagesPrinted, int(report->Plan().size()));
  EXPECT_GE(service->Jobs()[0].pagesPrinted, 2);
  EXPECT_EQ(service->Jobs()[0].name, L"Recording : Oxavent Report");
  std::error_code ec;
  std::filesystem::remove(service->Jobs()[0].file, ec);
  service->Release();
  win32::testhooks::ResetPrintSettings();
}

TEST_F(ReportTest, EachPrintRunStartsAfreshAndNeedsTheDocument) {
  AddView(Oxavent::kVol_VO2Name);
  auto report = MakeReport();
  Canvas canvas(600, 800);
  const int pages = PrintAll(*report.Get(), canvas);
  EXPECT_EQ(PrintAll(*report.Get(), canvas), pages);  // the same report printed again
  ASSERT_EQ(report->BeginPrinting(), S_OK);
  EXPECT_FALSE(report->Planned());
  EXPECT_EQ(report->IsLastPage(0), 0);

  auto orphan = MakeReport(nullptr);
  EXPECT_EQ(orphan->BeginPrinting(), E_FAIL);

  views.clear();
  Doc()->Detach();  // no settings any more
  EXPECT_EQ(report->BeginPrinting(), E_FAIL);
  canvas.Clear();
  Print(*report.Get(), canvas, 0);  // drawn anyway: the page ends the report
  EXPECT_EQ(report->Plan().size(), 1u);
  EXPECT_EQ(report->IsLastPage(1), 1);
  EXPECT_EQ(canvas.Ink({0, 0, 600, 700}), 0);
}

// A view closed while the report prints leaves its cell empty.
TEST_F(ReportTest, AViewClosedWhilePrintingIsLeftOut) {
  Options(false, false, false, true);
  AddView(Oxavent::kVol_VO2Name);
  AddView(Oxavent::kVol_VCO2Name);
  auto report = MakeReport();
  Canvas canvas(600, 800);
  ASSERT_EQ(report->BeginPrinting(), S_OK);
  views[0].reset();
  Print(*report.Get(), canvas, 0);
  const auto& cells = report->Plan().at(0).cells;
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(canvas.Ink(cells[0].rect), 0);
  EXPECT_GT(canvas.Ink(cells[1].rect), 100);
}

// The log table's pages follow the plots' page: with no plot, pages 1 on; the
// table's printout is set up again on every page it draws.
TEST_F(ReportTest, TheLogTableFollowsOnTheNextPages) {
  OpenLogWindow(120);
  auto report = MakeReport();
  Canvas canvas(600, 500);
  const int pages = PrintAll(*report.Get(), canvas);
  const auto& plan = report->Plan();
  ASSERT_GE(pages, 3);
  EXPECT_TRUE(plan[0].sections);
  EXPECT_EQ(plan[0].tablePage, -1);
  for (int p = 1; p < pages; ++p) {
    EXPECT_EQ(plan[size_t(p)].tablePage, p - 1);
    EXPECT_FALSE(plan[size_t(p)].sections);
  }
  // The last table page drawn on its own still has its rows.
  canvas.Clear();
  auto again = MakeReport();
  ASSERT_EQ(again->BeginPrinting(), S_OK);
  Print(*again.Get(), canvas, pages - 1);
  EXPECT_GT(canvas.Ink({0, 0, 600, 400}), 100);

  Settings().reportOptions.allViews = false;  // no plots, no table
  EXPECT_EQ(PrintAll(*report.Get(), canvas), 1);
  Settings().reportOptions.allViews = true;
  logWindow.reset();  // the log window closed: the report ends with the sections
  EXPECT_EQ(PrintAll(*report.Get(), canvas), 1);
}
