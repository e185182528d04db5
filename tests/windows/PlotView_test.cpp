// The plot view over a module document with the stand-in framework's drag
// scales: axis ranges, trace colours, read-outs, late notifications, the copy
// to the clipboard and the printout.
#include "windows/OxaventPlotView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "host/services/SamplingDriver.h"
#include "tests/windows/TestApplication.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/testhooks/clipboard_hooks.h"
#include "platform/win32/testhooks/screenshot_hooks.h"
#include "platform/win32/user.h"
#include "tests/engine/DocFixture.h"
#include "tests/foundation/ChildReport.h"
#include "tests/framework/NuxHooks.h"
#include "tests/support/child_process.h"
#include "windows/OxaventPlotPrintout.h"

namespace {

using Oxavent::OxaventPlotView;
using Oxavent::ResultColumn;

using windowstest::App;

class PlotViewTest : public doctest::DocTest {
 protected:
  // The settings are changed after MakeDoc because they belong to the document. Flow, O2 and CO2
  // are on channels 0, 1 and 2, which the trace colour test relies on.
  void SetUp() override {
    DocTest::SetUp();
    App();
    GasChannels(L"\u00B0C", 0);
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
  // The tests hold their views in local variables, so those are already gone when the parent
  // wrapper and then its frame window are destroyed here.
  void TearDown() override {
    parent.reset();
    DestroyWindow(frame);
    document.Release();
    win32::testhooks::ResetClipboard();
    DocTest::TearDown();
  }

  // EXPECT is used because the assertion macros that return early work only in functions without a
  // result. The view is therefore returned even if its window could not be made.
  std::unique_ptr<OxaventPlotView> MakeView(int x, int y) {
    auto view = std::make_unique<OxaventPlotView>(x, y, L"Test Plot", parent.get(), nullptr, nullptr,
                                                  document.Get(), nullptr);
    view->Attr.W = 400;
    view->Attr.H = 300;
    EXPECT_TRUE(view->Create());
    return view;
  }
  void Fill(int column, const std::vector<float>& values) {
    for (float v : values) Table()->AppendValue(column, v);
  }
  static void ExpectRange(const ScaleRange& got, double high, double low) {
    EXPECT_NEAR(got.high, high, 1e-5);
    EXPECT_NEAR(got.low, low, 1e-5);
  }

  ReleaseInterfacePtr<IDocument> document;
  HWND frame = nullptr;
  std::unique_ptr<OWL::TWindow> parent;
  // The scenario is a free function and needs the fixture's protected parent and document to build
  // its view.
  friend void NoScaleFactoryScenario();
};
void NoScaleFactoryScenario();

TEST_F(PlotViewTest, AxisRangesFollowTheRulesOfEachQuantity) {
  // An empty time axis runs from 0 to the recording time in the settings, so the expected value is
  // read from there instead of being written down.
  double recordingTime = 0;
  ReleaseInterfacePtr<Oxavent::IOxaventSettings> settings;
  Doc()->GetSettings(settings.Out());
  settings->GetRecordingTime(&recordingTime);
  ASSERT_GT(recordingTime, 0);

  struct Case {
    const char* what;
    int quantity;
    bool xAxis;
    std::vector<float> values;  // the column's rows
    bool perKilogram;
    int weight;
    double high, low;
  };
  // The top is the maximum plus a fifth of its size: 50 gives 60, and -2 gives -2 + 0.4 = -1.6,
  // where multiplying by 1.2 would put the top at -2.4, below the data. The bottom is the smaller
  // of 0 and the minimum, but time starts at its first row. With no rows, or only zeros, the
  // quantity's default range is used.
  const Case cases[] = {
      {"empty time", ResultColumn::Time, true, {}, false, 70, recordingTime, 0},
      {"empty VE", ResultColumn::VE, false, {}, false, 70, 100, 0},
      {"empty VO2", ResultColumn::VO2, false, {}, false, 70, 4, 0},
      {"empty RER", ResultColumn::RER, false, {}, false, 70, 1.5, 0},
      {"empty REE", ResultColumn::REE, false, {}, false, 70, 20, 0},
      {"empty MET", ResultColumn::MET, false, {}, false, 70, 10, -10},
      {"maximum 50 gives 60", ResultColumn::VE, false, {5, 50, 20}, false, 70, 60, 0},
      {"time starts at its first row", ResultColumn::Time, true, {10, 20, 30}, false, 70, 36, 10},
      {"values above 0 keep 0", ResultColumn::VE, false, {3, 4}, false, 70, 4.8, 0},
      {"a minimum of -2", ResultColumn::VE, false, {-2, 10}, false, 70, 12, -2},
      {"all negative: above the data", ResultColumn::VE, false, {-5, -2}, false, 70, -1.6, -5},
      {"all zero keeps the default", ResultColumn::VE, false, {0, 0, 0}, false, 70, 100, 0},
      {"per kilogram of 80 kg", ResultColumn::VO2, false, {}, true, 80, 50, 0},
      {"per kilogram of 0 kg", ResultColumn::VO2, false, {}, true, 0, 4, 0},
      {"per kilogram of a negative weight", ResultColumn::VCO2, false, {}, true, -5, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Builds the table anew for each case; the later cases without values need it empty, after
    // others have filled it.
    Doc()->BuildResultTable(false);
    Fill(c.quantity, c.values);
    // Per kilogram, the default top of 4 becomes 4 * 1000 / 80 = 50 for 80 kg. A weight of zero or
    // less cannot be divided by in a useful way, and the default of 4 stays.
    Settings().relativeToWeight = c.perKilogram;
    Settings().subject.weight = c.weight;
    // When time is the quantity under test it is already the x axis, so VE takes the y axis and
    // the view does not plot time against time.
    auto view = MakeView(ResultColumn::Time, c.quantity == ResultColumn::Time ? ResultColumn::VE : c.quantity);
    ExpectRange(view->AxisRange(c.quantity, c.xAxis), c.high, c.low);
  }
}

TEST_F(PlotViewTest, TheScalesGetTitlesUnitsAndResetRangesAndFollowARebuiltTable) {
  auto view = MakeView(ResultColumn::Time, ResultColumn::VE);
  Fill(ResultColumn::Time, {10, 20});
  Fill(ResultColumn::VE, {20, 50});
  // The view was made over an empty table, so its scales have the default ranges until this call
  // works them out again from the rows added since.
  view->OnAllChanged();
  for (IScale* s : {view->XAxis().Control(), view->YAxis().Control()}) {
    ScaleRange range{}, reset{};
    s->GetRange(&range);
    ReleaseInterfacePtr<IDragScale> drag;
    ASSERT_EQ(s->QueryInterface(uuidof<IDragScale>(), reinterpret_cast<void**>(drag.Out())), S_OK);
    drag->GetResetRange(&reset);
    // The reset range is the one a drag scale goes back to. It has to follow the data together
    // with the visible range, or resetting after new rows would bring back an outdated axis.
    EXPECT_EQ(range.high, reset.high);
    EXPECT_EQ(range.low, reset.low);
  }
  ScaleRange y{};
  view->YAxis().Control()->GetRange(&y);
  ExpectRange(y, 60, 0);
  // GetUnits hands over a reference to the string, which is released below once the text has been
  // compared.
  IWYKString* units = nullptr;
  view->YAxis().Control()->GetUnits(nullptr, &units);
  EXPECT_EQ(host::StringText(units), L"L/min");
  if (units) units->Release();

  // A scale that tells its observers while it is being set up does not set it up again.
  view->OnScaleNotify4(view->YAxis().Control(), 0);
  view->YAxis().Control()->GetRange(&y);
  ExpectRange(y, 60, 0);
}

TEST_F(PlotViewTest, WhileTheDocumentSamplesTheRangesAreTheDefaults) {
  Settings().subject.weight = 70;
  host::SamplingDriver driver(rec, &host->Sinks());
  driver.SetChunkSize(500);
  driver.SetSampleInterval(0.01);
  driver.SetSignal(doctest::GasSignal);
  driver.SetRunLength(3000);
  ASSERT_TRUE(driver.Start());
  auto view = MakeView(ResultColumn::Time, ResultColumn::VE);
  while (driver.IsSampling() && Rows() < 2) driver.DeliverChunk();
  // Two rows must exist before the range is checked, since an empty table would give the default
  // of 100 whether or not the document is sampling.
  ASSERT_GE(Rows(), 2);
  ExpectRange(view->AxisRange(ResultColumn::VE, false), 100, 0);
  while (driver.IsSampling()) driver.DeliverChunk();
  // Once sampling has ended, the same call on the same view uses the rows, so the default top no
  // longer applies.
  EXPECT_NE(view->AxisRange(ResultColumn::VE, false).high, 100);
}

TEST_F(PlotViewTest, TraceColoursComeFromTheChannelsOnTimePlotsOnly) {
  // Three different colours, so that the result shows which channel it was taken from.
  host->SetChannelColour(0, 0x111111);
  host->SetChannelColour(1, 0x222222);
  host->SetChannelColour(2, 0x333333);
  struct Case {
    int x, y;
    int flow, o2;
    COLORREF colour;
  };
  // On a time plot VE takes the flow channel's colour and VO2 and VCO2 take those of their gas
  // channels, while RER and REE have a fixed green. Any other x axis gives red. Without a flow
  // channel the gas traces turn red too, although their own channels are valid.
  const Case cases[] = {
      {ResultColumn::Time, ResultColumn::VE, 0, 1, 0x111111},
      {ResultColumn::Time, ResultColumn::VO2, 0, 1, 0x222222},
      {ResultColumn::Time, ResultColumn::VCO2, 0, 1, 0x333333},
      {ResultColumn::Time, ResultColumn::RER, 0, 1, Oxavent::kPlotDarkGreen},
      {ResultColumn::Time, ResultColumn::REE, 0, 1, Oxavent::kPlotDarkGreen},
      {ResultColumn::VO2, ResultColumn::VE, 0, 1, Oxavent::kPlotRed},
      {ResultColumn::VO2, ResultColumn::VCO2, 0, 1, Oxavent::kPlotRed},
      {ResultColumn::Time, ResultColumn::VO2, -1, 1, Oxavent::kPlotRed},   // no flow channel
      {ResultColumn::Time, ResultColumn::VCO2, -1, 1, Oxavent::kPlotRed},
      {ResultColumn::Time, ResultColumn::VO2, 0, 9, Oxavent::kPlotRed},    // no such channel
      {ResultColumn::Time, ResultColumn::VE, 9, 1, Oxavent::kPlotRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " flow " << c.flow << " O2 " << c.o2);
    Settings().channels.flowChannel = c.flow;
    Settings().channels.o2Channel = c.o2;
    auto view = MakeView(c.x, c.y);
    EXPECT_EQ(view->GetPlotColour(), c.colour);
  }
}

TEST_F(PlotViewTest, ReadOutsShowTheGraphsValuesAndClearWhenTheMouseLeaves) {
  Fill(ResultColumn::Time, {10});
  auto view = MakeView(ResultColumn::Time, ResultColumn::VE);
  HWND graph = view->Graph().GetHandle();
  // The x value comes first. 12.46 is rounded to one decimal for time, and -0.0004 rounds to zero
  // at three decimals and must be shown without a minus sign.
  const float values[2] = {12.46f, -0.0004f};
  // The first parameter names the graph that sends the values and the second points to them.
  // SendMessage returns only after the view has handled the message, so a pointer to a local array
  // is valid here; a posted message would read it too late.
  SendMessageW(view->GetHandle(), GUILib::kGraphCursorValues, WPARAM(graph), LPARAM(values));
  EXPECT_EQ(view->XReadOut().text, L"x = 12.5 s");
  EXPECT_EQ(view->YReadOut().text, L"y = 0.000 L/min");

  const float other[2] = {1.0f, 2.0f};
  SendMessageW(view->GetHandle(), GUILib::kGraphCursorValues, WPARAM(view->GetHandle()), LPARAM(other));
  EXPECT_EQ(view->XReadOut().text, L"x = 12.5 s");  // not from its graph: ignored

  // A null pointer in place of the values is how the graph tells that the mouse has left, and both
  // read-outs become empty.
  SendMessageW(view->GetHandle(), GUILib::kGraphCursorValues, WPARAM(graph), 0);
  EXPECT_EQ(view->XReadOut().text, L"");
  EXPECT_EQ(view->YReadOut().text, L"");

  auto gas = MakeView(ResultColumn::VO2, ResultColumn::VE);
  const float gasValues[2] = {1.23456f, 7.0f};
  SendMessageW(gas->GetHandle(), GUILib::kGraphCursorValues, WPARAM(gas->Graph().GetHandle()), LPARAM(gasValues));
  EXPECT_EQ(gas->XReadOut().text, L"x = 1.235 L/min");
  EXPECT_EQ(gas->YReadOut().text, L"y = 7.000 L/min");
}

TEST_F(PlotViewTest, NotificationsAfterTheViewHasGoneAreIgnored) {
  auto view = MakeView(ResultColumn::Time, ResultColumn::VE);
  // The test keeps the observer beyond the life of its view, as a table in the middle of a
  // notification could. The view must therefore cut the link as it goes, or these calls would
  // reach a destroyed object.
  ReleaseInterfacePtr<Oxavent::TabulatedObserver> observer(view->TableObserver());
  ASSERT_TRUE(observer);
  EXPECT_EQ(Doc()->PlotViews().count(view.get()), 1u);
  view.reset();
  EXPECT_TRUE(Doc()->PlotViews().empty());
  // S_FALSE tells the sender that nothing was done without reporting an error.
  EXPECT_EQ(observer->ColumnsChanged(0, 1), S_FALSE);
  EXPECT_EQ(observer->RowsChanged(1, 0, 1), S_FALSE);
  EXPECT_EQ(observer->AllChanged(), S_FALSE);
}

// The copy: a picture of the client area's physical size in hundredths of a
// millimetre, with a grey grid, while the window keeps its scales, ranges and
// grid colour.
TEST_F(PlotViewTest, CopyPutsAPictureOfThePlotOnTheClipboardAndLeavesTheWindowAsItWas) {
  Fill(ResultColumn::Time, {10, 20, 30});
  Fill(ResultColumn::VE, {20, 50, 40});
  auto view = MakeView(ResultColumn::Time, ResultColumn::VE);
  view->OnAllChanged();
  const COLORREF grid = view->Graph().GetGridColour();
  // If the window's grid already had the copy's grey, neither the restored colour nor the grey
  // pixels in the picture would prove anything.
  ASSERT_NE(grid, Oxavent::kCopyGridGrey);
  ScaleRange before{};
  view->YAxis().Control()->GetRange(&before);
  std::vector<COLORREF> pixels;
  // Every seventh pixel in both directions gives 43 * 58 = 2494 samples. The comparison after the
  // copy has to walk in the same order, because it matches them by a running index.
  for (int y = 0; y < 300; y += 7)
    for (int x = 0; x < 400; x += 7) pixels.push_back(win32::testhooks::WindowPixel(view->GetHandle(), x, y));

  EXPECT_TRUE(view->OnCopy());

  EXPECT_EQ(view->Graph().GetGridColour(), grid);
  ScaleRange after{};
  view->YAxis().Control()->GetRange(&after);
  EXPECT_EQ(after.high, before.high);
  EXPECT_EQ(after.low, before.low);
  // Marks the whole window for repainting, so that the comparison sees a drawing made with the
  // restored state and not pixels left from before the copy.
  InvalidateRect(view->GetHandle(), nullptr, TRUE);
  std::size_t i = 0, differing = 0;
  for (int y = 0; y < 300; y += 7)
    for (int x = 0; x < 400; x += 7) differing += win32::testhooks::WindowPixel(view->GetHandle(), x, y) != pixels[i++];
  EXPECT_EQ(differing, 0u);

  ASSERT_TRUE(OpenClipboard(nullptr));
  // The handle still belongs to the clipboard: it must not be deleted, and it may be used only
  // until CloseClipboard at the end of the test.
  auto picture = reinterpret_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
  ASSERT_NE(picture, nullptr);
  ENHMETAHEADER header{};
  ASSERT_GT(GetEnhMetaFileHeader(picture, sizeof header, &header), 0u);
  HDC screen = GetDC(nullptr);
  // HORZSIZE is in millimetres, so times 100 it gives hundredths. Multiplying before dividing
  // loses only the last fraction: on a screen 508 mm and 1920 pixels wide, 400 * 50800 / 1920 is
  // 10583.
  const int width = 400 * (GetDeviceCaps(screen, HORZSIZE) * 100) / GetDeviceCaps(screen, HORZRES);
  const int height = 300 * (GetDeviceCaps(screen, VERTSIZE) * 100) / GetDeviceCaps(screen, VERTRES);
  EXPECT_EQ(header.rclFrame.left, 0);
  EXPECT_EQ(header.rclFrame.top, 0);
  EXPECT_EQ(header.rclFrame.right, width);
  EXPECT_EQ(header.rclFrame.bottom, height);

  // Played back, the picture's grid is grey.
  HDC memory = CreateCompatibleDC(screen);
  // Made compatible with the screen and not with the memory DC, which starts out with a monochrome
  // bitmap and would yield one without the grey.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 300);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT all{0, 0, 400, 300};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  PlayEnhMetaFile(memory, picture, &all);
  int grey = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) grey += GetPixel(memory, x, y) == Oxavent::kCopyGridGrey;
  EXPECT_GT(grey, 100);
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  CloseClipboard();
}

TEST_F(PlotViewTest, APrintoutOutlivingItsViewHasNoPageAndDrawsNothing) {
  auto view = MakeView(ResultColumn::Time, ResultColumn::VE);
  ReleaseInterfacePtr<Oxavent::OxaventPlotPrintout> printout;
  // Attach adds no reference of its own, so the AddRef on the next line supplies the one that the
  // smart pointer gives back at the end.
  printout.Attach(new Oxavent::OxaventPlotPrintout(nullptr, view.get(), L"Test Plot"));
  printout->AddRef();
  int pages = 0, kind = 0;
  printout->GetKind(&kind);
  EXPECT_EQ(kind, 2);
  printout->GetPageCount(&pages);
  EXPECT_EQ(pages, 1);
  view.reset();
  EXPECT_EQ(printout->View(), nullptr);
  printout->GetPageCount(&pages);
  EXPECT_EQ(pages, 0);
  // With no page left, page 0 already counts as the last, so a loop that prints until the last
  // page comes to an end. SetupDC and PrintPage still answer S_OK and do not turn the lost view
  // into a print error.
  EXPECT_EQ(printout->IsLastPage(0), 1);
  HDC screen = GetDC(nullptr);
  const RECT page{0, 0, 100, 100};
  EXPECT_EQ(printout->SetupDC(&page, screen, nullptr), S_OK);
  EXPECT_EQ(printout->PrintPage(0, &page), S_OK);
  ReleaseDC(nullptr, screen);
}

// Without the framework's scale factory no axis can be made: the view is not
// made at all, and a drawing of it draws nothing. Run in a fresh process, where
// the factory has not been asked for yet.
PlotViewTest* g_child = nullptr;

void NoScaleFactoryScenario() {
  // The refusal must be in place before the view is constructed, because a factory obtained
  // earlier would still be used.
  nuxtest::RefuseClassNumbers(1000);
  auto view = std::make_unique<OxaventPlotView>(ResultColumn::Time, ResultColumn::VE, L"Test Plot",
                                                g_child->parent.get(), nullptr, nullptr, g_child->document.Get(),
                                                nullptr);
  view->Attr.W = 400;
  view->Attr.H = 300;
  // The results are reported as text for the parent process to check; Create is expected to fail
  // here, so it is not asserted.
  childtest::Report("created", view->Create());
  childtest::Report("window", view->GetHandle() != nullptr);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 50, 50);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT all{0, 0, 50, 50};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  {
    // The wrapper lives in its own block and is gone before the memory DC is read and deleted.
    // DrawPlot is called directly, since a view without a window receives no paint message.
    OWL::TDC dc(memory);
    view->DrawPlot(dc, OWL::TRect(0, 0, 50, 50));
  }
  int drawn = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) drawn += GetPixel(memory, x, y) != 0xFFFFFF;
  childtest::Report("drawn", drawn);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  view.reset();
  // Counted after the view is destroyed: a view whose creation failed must not stay in the
  // document's list, where it would be a dangling pointer.
  childtest::Report("views", int(g_child->Doc()->PlotViews().size()));
}

const childtest::Scenario kScenarios[] = {{"no-factory", NoScaleFactoryScenario}};

// The entry point for the child process. It lends the fixture to the scenario through g_child and
// then runs the scenario named for this process; in an ordinary test run no scenario is named and
// nothing happens.
TEST_F(PlotViewTest, ChildRun) {
  g_child = this;
  childtest::RunScenarioIfChild(kScenarios);
}

// Uses another suite name than the fixture's tests because GoogleTest does not allow TEST and
// TEST_F in one suite. The parent needs no document of its own, as the child builds everything.
TEST(PlotView, WithoutAScaleFactoryTheViewIsNotMade) {
  const oxtest::ChildResult r = oxtest::RunInFreshProcess("PlotViewTest.ChildRun", "no-factory");
  // The status has a meaning only if the child ended by itself, so this is checked first, and the
  // child's output is shown on failure.
  ASSERT_TRUE(r.exited) << r.err;
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  auto got = childtest::Reported(r.out);
  EXPECT_EQ(got["created"], "0");
  EXPECT_EQ(got["window"], "0");
  EXPECT_EQ(got["drawn"], "0");
  EXPECT_EQ(got["views"], "0");
}

}  // namespace
