// The graph window as a person meets it: traces painted through the scales,
// the read-out following the mouse, leaving, and double-clicks on comment marks.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <optional>
#include <vector>

#include "TableFakes.h"
#include "graph/CGraph2D.h"
#include "platform/win32/sysparams.h"
#include "platform/win32/testhooks/input_hooks.h"
#include "platform/win32/testhooks/queue_hooks.h"
#include "platform/win32/testhooks/screenshot_hooks.h"
#include "tests/graph/PlotFakes.h"

using namespace GUILib;
using plottest::FakeComment;
using plottest::FakeScale;
using tabletest::Table;
namespace th = win32::testhooks;

namespace {

// The plot view's stand-in: records the read-outs the graph sends.
class Parent : public OWL::TWindow {
 public:
  Parent() : OWL::TWindow(static_cast<OWL::TWindow*>(nullptr), L"view") {
    // The popup style gives no caption or border that would take space from the 160 x 120 graph
    // inside.
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.W = 200;
    Attr.H = 160;
  }
  // The graph sends its read-out as a pointer in l to two floats, x then y, and as null when there
  // is nothing to show. The values are copied while the message is handled, so the record does not
  // depend on the sender's buffer afterwards. Other messages go on to TWindow.
  LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override {
    if (message == kGraphCursorValues) {
      const float* v = reinterpret_cast<const float*>(l);
      readOuts.push_back(v ? std::optional<std::pair<float, float>>({v[0], v[1]}) : std::nullopt);
      return 0;
    }
    return OWL::TWindow::WindowProc(message, w, l);
  }
  std::vector<std::optional<std::pair<float, float>>> readOuts;
};

// A message target that keeps what it is handed.
struct Target final : IMessageHandler {
  std::vector<DWORD> shown;  // positions of the comments asked for
  // Counted but never acted on: the fixture owns the target, and a test checks that the count is
  // back at 0 once the graph is gone.
  LONG refs = 0;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
  // Finds out what the message is by asking for IShowComment2Message, so a message without that
  // interface leaves no record. The references from QueryInterface and GetComment are both given
  // back here; a leaked one would show in the comments' counts at the end of the test.
  LONG STDMETHODCALLTYPE HandleMessage(IMessage* message) override {
    IShowComment2Message* show = nullptr;
    if (SUCCEEDED(message->QueryInterface(IID_PPV_ARGS(&show))) && show) {
      IRecordComment* c = nullptr;
      show->GetComment(&c);
      // Stays -1 when the message carries no comment, so such a message still adds an entry and
      // shows in the count.
      int at = -1;
      if (c) {
        c->GetPosition(&at);
        c->Release();
      }
      shown.push_back(DWORD(at));
      show->Release();
    }
    return 1;
  }
  HRESULT STDMETHODCALLTYPE AddListener(IMessageHandler*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RemoveListener(IMessageHandler*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetOwner(IMessageHandler*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetOwner(IMessageHandler** o) override {
    *o = nullptr;
    return E_NOTIMPL;
  }
};

// Enumerates a fixed list of comments, one reference each.
struct CommentList final : tabletest::Counted<IEnumComments> {
  explicit CommentList(std::vector<IRecordComment*> items) : items(std::move(items)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // Hands over at most count entries from the present place and answers S_FALSE when none is left;
  // a partly filled batch is still S_OK. Null entries are passed on as they are. A comment handed
  // out carries a reference that the caller must release.
  HRESULT STDMETHODCALLTYPE Next(int count, IRecordComment** out, int, int* fetched) override {
    *fetched = 0;
    while (*fetched < count && next < items.size()) {
      out[*fetched] = items[next++];
      if (out[*fetched]) out[*fetched]->AddRef();
      ++*fetched;
    }
    return *fetched ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    next = 0;
    return S_OK;
  }
  // Borrowed pointers: the list keeps no references of its own, so the comments have to live
  // longer than it does.
  std::vector<IRecordComment*> items;
  size_t next = 0;
};

// The recording behind the table: its comments and its sample interval.
struct FakeRecording final : IRecordComments, IRecordData {
  std::vector<IRecordComment*> comments;
  double interval = 0.5;
  // The arguments of one EnumComments call, kept so that a test can compare them with the source
  // range and column tag it set.
  struct Ask {
    DWORD flags;
    int channel;
    RecordPosition start;
    int end;
    DWORD options;
  };
  std::vector<Ask> asked;
  LONG refs = 0;

  // Both bases derive from IUnknown, so a cast has to pick one. The IRecordComments base answers
  // for IUnknown, which keeps that pointer the same from query to query.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    if (iid == uuidof<IUnknown>() || iid == uuidof<IRecordComments>())
      *ppv = static_cast<IRecordComments*>(this);
    else if (iid == uuidof<IRecordData>())
      *ppv = static_cast<IRecordData*>(this);
    else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    ++refs;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
  // Logs the request and returns the full list whatever range was asked for, so the range is
  // checked by the log and not by the comments that come back.
  HRESULT STDMETHODCALLTYPE EnumComments(DWORD flags, int channel, RecordPosition start, int end, DWORD options,
                                         IEnumComments** out) override {
    asked.push_back({flags, channel, start, end, options});
    *out = new CommentList(comments);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetBlockSampleInterval(DWORD, int, double* seconds) override {
    *seconds = interval;
    return S_OK;
  }
  // The rest of the recording is not read by the graph.
  HRESULT STDMETHODCALLTYPE GetChannelName(DWORD, int, IWYKString**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetChannelCount(DWORD, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSampleCount(DWORD, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetChannelSampleCount(DWORD, int, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetBlockCount(DWORD, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetBlockSampleCount(DWORD, int, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDataEnd(DWORD, RecordPosition*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetLastBlock(DWORD, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE HasChannelData(DWORD, int, int, SHORT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetChannelUnits(DWORD, int, int, IWYKString**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetValueAsDouble(DWORD, RecordPosition, int, const ValueScale*, double*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetValue(DWORD, RecordPosition, int, const ValueScale*, float*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE CreateEnumerator(DWORD, int, RecordPosition, int, DWORD, IEnumFloatEx**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE CreatePixMap(DWORD, IRecordDataPixMap**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetBlockLengthAtRatio(DWORD, int, const LONGLONG*, LONGLONG*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE CreatePixEnumerator(DWORD, int, int, const LONGLONG*, LONGLONG, int, int,
                                                IEnumFloatPixEx**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetBlockMarkers(DWORD, int, IWYKBitset**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetBlockItem(DWORD, int, LONGLONG, int*) override { return E_NOTIMPL; }
};

const COLORREF kTrace = RGB(0, 128, 0);

// A 160 x 120 graph at the parent's origin. x: pixel = 10 v; y: pixel = 120 - 10 v.
struct GraphWindow : ::testing::Test {
  // The second scale argument is added before multiplying, so y is (v - 12) x -10: 6 gives 60, and
  // 12 gives 0, the top edge. Columns 0 and 1 are made here without rows, and the tests fill them.
  GraphWindow() : xs(10, 0), ys(-10, -12) {
    table.AddColumn(L"t", L"s");
    table.AddColumn(L"v", L"l/min");
  }
  // A failed ASSERT here keeps the test body from running, so the tests use graph without a check
  // of their own. The parent window has to exist before the graph is created in it, and the size
  // goes into Attr before Create.
  void SetUp() override {
    ASSERT_TRUE(parent.Create());
    graph.emplace(&parent);
    graph->Attr.W = 160;
    graph->Attr.H = 120;
    ASSERT_TRUE(graph->Create());
  }
  void TearDown() override { graph.reset(); }
  // The plot view's set-up: source, target, scales, the plot and its two layers.
  bool SetUpPlot(int timeAxis = 0) {
    // The order matters. AddPlot refuses while there is no source, the styles need the plot, and a
    // colour needs the layer that SetPlotStyle makes. UpdateData then reads the columns, and the
    // messages are processed so that the painting is done on return. The result is AddPlot's.
    graph->SetDataSource(table.t);
    graph->SetMessageTarget(&target);
    graph->SetScales(&xs, &ys);
    bool added = graph->AddPlot(0, 1, L"V", timeAxis);
    graph->SetPlotStyle(0, 1, 0, kDrawStyleLines, 1);
    graph->SetPlotStyle(0, 1, 1, kDrawStylePoints, 2);
    graph->SetPlotColour(0, 1, 0, kTrace);
    graph->SetPlotColour(0, 1, 1, kTrace);
    graph->UpdateData();
    InvalidateRect(graph->GetHandle(), nullptr, TRUE);
    th::ProcessMessages();
    return added;
  }
  COLORREF Pixel(int x, int y) const { return th::WindowPixel(graph->GetHandle(), x, y); }
  const PlotInfo& Plot() const { return *graph->Plots().at({0, 1}).Get(); }

  Table table;
  FakeScale xs, ys;
  Target target;
  Parent parent;
  // Declared last and so destroyed first, while the scales, target and table that it was given are
  // still alive.
  std::optional<CGraph2D> graph;
};

TEST_F(GraphWindow, AddPlotRefusesWithoutSourceOrWithNegativeColumnsAndKeepsAnExistingPlot) {
  EXPECT_FALSE(graph->AddPlot(0, 1, L"V", 0));  // no source yet
  graph->SetDataSource(table.t);
  EXPECT_FALSE(graph->AddPlot(-1, 1, L"V", 0));
  EXPECT_FALSE(graph->AddPlot(0, -1, L"V", 0));
  EXPECT_TRUE(graph->Plots().empty());

  table.Fill(0, {1, 2});
  table.Fill(1, {3, 4});
  EXPECT_TRUE(graph->AddPlot(0, 1, L"V", 0));
  EXPECT_EQ(Plot().name, L"V");
  EXPECT_EQ(Plot().colour, kDefaultPlotColour);
  EXPECT_TRUE(Plot().valid);
  EXPECT_TRUE(graph->CommentPlots().empty());  // time axis 0: no comment plot

  // The same key again: refused, but the data is read anew; a time axis adds comments.
  table.Fill(0, {3});
  table.Fill(1, {5});
  // Fill appended a row to each column, so the refused call must bring the plot to three rows. The
  // name given here is ignored, but the time axis is taken, which adds the comment plot missing
  // until now.
  EXPECT_FALSE(graph->AddPlot(0, 1, L"other", 1));
  EXPECT_EQ(Plot().name, L"V");
  EXPECT_EQ(Plot().xValues, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(Plot().yValues, (std::vector<float>{3, 4, 5}));
  EXPECT_EQ(graph->CommentPlots().size(), 1u);
  EXPECT_EQ(graph->CurrentKey(), (CGraph2D::PlotKey{0, 1}));

  // Style and colour only for an existing key and layer.
  EXPECT_FALSE(graph->SetPlotStyle(1, 0, 0, kDrawStyleLines, 1));
  EXPECT_FALSE(graph->SetPlotColour(0, 1, 0, kTrace));  // no layer yet
  EXPECT_TRUE(graph->SetPlotStyle(0, 1, 0, kDrawStyleLines, 1));
  EXPECT_TRUE(graph->SetPlotColour(0, 1, 0, kTrace));
  EXPECT_FALSE(graph->SetPlotColour(0, 1, 3, kTrace));
  EXPECT_EQ(Plot().colour, kTrace);
}

TEST_F(GraphWindow, ReadsColumnsPastSixteenRows) {
  std::vector<float> x, y;
  // 37 rows make two full groups of 16 and one of 5, so a reader that takes 16 at a time must go
  // on after the first group and accept a short last one.
  for (int i = 0; i < 37; ++i) {
    x.push_back(float(i));
    y.push_back(float(2 * i));
  }
  table.Fill(0, x);
  table.Fill(1, y);
  SetUpPlot();
  EXPECT_EQ(Plot().xValues, x);
  EXPECT_EQ(Plot().yValues, y);
}

TEST_F(GraphWindow, PaintsGridFrameAndTraceThroughTheScales) {
  table.Fill(0, {1, 5, 9});
  table.Fill(1, {2, 6, 2});
  SetUpPlot();
  const COLORREF background = GetSysColor(COLOR_WINDOW);
  // The trace: points at (10, 100), (50, 60), (90, 100) and lines between them.
  EXPECT_EQ(Pixel(10, 100), kTrace);
  EXPECT_EQ(Pixel(50, 60), kTrace);
  // Halfway between the first two points and clear of their circles, so this pixel shows the line
  // layer.
  EXPECT_EQ(Pixel(30, 80), kTrace);
  EXPECT_EQ(Pixel(90, 100), kTrace);
  // The axis frame: down the left edge and along the bottom.
  EXPECT_EQ(Pixel(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(0, 60), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(120, 119), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(158, 119), RGB(0, 0, 0));  // LineTo leaves out its end point
  EXPECT_EQ(Pixel(159, 0), background);
  // The grid somewhere in the free area, in its colour.
  bool gridSeen = false;
  // Right of the last point at x = 90 and above the frame at y = 119, so neither trace nor frame
  // can be mistaken for the grid.
  for (int y = 0; y < 118 && !gridSeen; ++y)
    for (int x = 100; x < 159; ++x)
      if (Pixel(x, y) == kDefaultGridColour) gridSeen = true;
  EXPECT_TRUE(gridSeen);
  EXPECT_TRUE(th::WriteWindowPng(graph->GetHandle(), (::testing::TempDir() + "graph_window.png").c_str()));

  graph->SetGridVisible(false);
  // With FALSE no background erase is requested, so the graph's own painting has to cover the old
  // grid.
  InvalidateRect(graph->GetHandle(), nullptr, FALSE);
  th::ProcessMessages();
  for (int y = 0; y < 118; ++y)
    for (int x = 100; x < 159; ++x) ASSERT_EQ(Pixel(x, y), background) << x << "," << y;
}

TEST_F(GraphWindow, OnlyTheBackgroundWhenDrawingIsOffOrTheAreaIsTiny) {
  table.Fill(0, {1, 5});
  table.Fill(1, {2, 6});
  SetUpPlot();
  const COLORREF background = GetSysColor(COLOR_WINDOW);
  auto allBackground = [&](int w, int h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Pixel(x, y) != background) return false;
    return true;
  };
  // Turning drawing off takes away the frame as well: the scan includes (0, 0), which is black
  // otherwise.
  graph->SetDrawEnabled(false);
  InvalidateRect(graph->GetHandle(), nullptr, FALSE);
  th::ProcessMessages();
  EXPECT_TRUE(allBackground(160, 120));

  graph->SetDrawEnabled(true);
  SetWindowPos(graph->GetHandle(), nullptr, 0, 0, 160, 3, SWP_NOZORDER | SWP_NOMOVE);
  InvalidateRect(graph->GetHandle(), nullptr, FALSE);
  th::ProcessMessages();
  EXPECT_TRUE(allBackground(160, 3));
}

TEST_F(GraphWindow, ReadOutMarksTheNearestPointAndLeavingClearsIt) {
  table.Fill(0, {1, 5, 9});
  table.Fill(1, {2, 6, 2});
  SetUpPlot();
  const COLORREF before = Pixel(52, 58);
  th::MoveMouseTo(graph->GetHandle(), 47, 63);  // nearest: (5, 6) at pixel (50, 60)
  th::ProcessMessages();
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_CROSS));
  ASSERT_EQ(parent.readOuts.size(), 1u);
  ASSERT_TRUE(parent.readOuts[0]);
  // The read-out holds the point's own values, not those under the mouse, which would be 4.7 and
  // 5.7.
  EXPECT_EQ(*parent.readOuts[0], (std::pair<float, float>{5, 6}));
  ASSERT_TRUE(graph->CursorMark()->IsShown());
  EXPECT_EQ(graph->CursorMark()->GetPoint(), OWL::TPoint(50, 60));

  th::MoveMouseTo(graph->GetHandle(), 88, 99);
  th::ProcessMessages();
  ASSERT_EQ(parent.readOuts.size(), 2u);
  EXPECT_EQ(*parent.readOuts[1], (std::pair<float, float>{9, 2}));
  EXPECT_EQ(graph->CursorMark()->GetPoint(), OWL::TPoint(90, 100));
  EXPECT_EQ(Pixel(52, 58), before);  // the old mark is gone

  th::MoveMouse(400, 400);  // outside the windows
  th::ProcessMessages();
  ASSERT_EQ(parent.readOuts.size(), 3u);
  EXPECT_FALSE(parent.readOuts[2]);
  EXPECT_FALSE(graph->CursorMark()->IsShown());
}

TEST_F(GraphWindow, UnequalOrEmptyColumnsGiveNoTraceAndNoReadOutButLeavingStillReports) {
  // Five rows against four make the columns unequal; two empty columns are equal in length but
  // have nothing to draw. Both leave the plot invalid.
  for (auto [xRows, yRows] : {std::pair{5, 4}, std::pair{0, 0}}) {
    SCOPED_TRACE(xRows);
    parent.readOuts.clear();
    Table t;
    t.AddColumn(L"t");
    t.AddColumn(L"v");
    for (int i = 0; i < xRows; ++i) t->AppendValue(0, float(i));
    for (int i = 0; i < yRows; ++i) t->AppendValue(1, float(i));
    graph.emplace(&parent);
    graph->Attr.W = 160;
    graph->Attr.H = 120;
    ASSERT_TRUE(graph->Create());
    graph->SetDataSource(t.t);
    graph->SetScales(&xs, &ys);
    graph->AddPlot(0, 1, L"V", 0);
    graph->SetPlotStyle(0, 1, 0, kDrawStylePoints, 3);
    graph->SetPlotColour(0, 1, 0, kTrace);
    th::ProcessMessages();
    EXPECT_FALSE(Plot().valid);
    for (int y = 0; y < 118; ++y)
      for (int x = 1; x < 160; ++x) ASSERT_NE(Pixel(x, y), kTrace);
    th::MoveMouseTo(graph->GetHandle(), 20, 100);
    th::ProcessMessages();
    EXPECT_TRUE(parent.readOuts.empty());
    th::MoveMouse(400, 400);
    th::ProcessMessages();
    ASSERT_EQ(parent.readOuts.size(), 1u);
    EXPECT_FALSE(parent.readOuts[0]);
    // The graph was given the local table t, so it has to go before t does at the end of the
    // round.
    graph.reset();
  }
}

// Comments at samples 6 and 20 of block 2 (0.5 s each): marks at x = 30 and 100.
TEST_F(GraphWindow, CommentMarksDrawOnTimePlotsAndADoubleClickAsksToShowTheHitComment) {
  table.Fill(0, {1, 5, 9});
  table.Fill(1, {2, 6, 2});
  FakeComment early(6), late(20);
  FakeRecording recording;
  recording.comments = {&early, nullptr, &late};
  ITabulatedSettings* settings = table.t;
  // The cast picks one of the two IUnknown bases; without it the conversion would be ambiguous.
  settings->SetSourceObject(static_cast<IRecordComments*>(&recording));
  RecordPosition start{4, 2};
  int end = 90;
  settings->SetSourceRange(&start, &end);
  // The 7 in the high half must not reach the channel: the request is expected to carry 3.
  settings->SetColumnTag(1, (LONGLONG(0x7) << 32) | 3);
  SetUpPlot(kTimeAlongX);

  ASSERT_FALSE(recording.asked.empty());
  const auto& ask = recording.asked.back();
  EXPECT_EQ(ask.flags, 1u);
  EXPECT_EQ(ask.channel, 3);  // the low half of the column tag
  EXPECT_EQ(ask.start.offset, 4);
  EXPECT_EQ(ask.start.block, 2);
  EXPECT_EQ(ask.end, 90);
  EXPECT_EQ(ask.options, 0u);
  // The reference is read again after the later UpdateData, so the update must refill this
  // CommentInfo and not put another in its place.
  const CommentInfo& info = *graph->CommentPlots().at({0, 1}).Get();
  EXPECT_TRUE(info.valid);
  EXPECT_EQ(info.comments.size(), 2u);  // the null entry is dropped
  EXPECT_EQ(info.sampleInterval, 0.5);
  ASSERT_FALSE(late.drawn.empty());
  EXPECT_EQ(late.drawn.back().marker.x, 100);
  EXPECT_EQ(late.drawn.back().flags, kDefaultCommentFlags);

  // The plot view's flags reach every draw; hidden comments are read but not drawn.
  graph->SetCommentFlags(0x12345678);
  InvalidateRect(graph->GetHandle(), nullptr, FALSE);
  th::ProcessMessages();
  EXPECT_EQ(early.drawn.back().flags, 0x12345678u);
  early.drawn.clear();
  graph->SetCommentsVisible(false);
  graph->UpdateData();
  InvalidateRect(graph->GetHandle(), nullptr, FALSE);
  th::ProcessMessages();
  EXPECT_TRUE(early.drawn.empty());
  EXPECT_EQ(info.comments.size(), 2u);

  // The comments are still hidden here, yet the double-click finds one: hiding does not take them
  // out of the hit test. The click is one pixel from the mark at 100, and the target records the
  // sample position 20, not a pixel.
  th::DoubleClickAt(graph->GetHandle(), 101, 50);
  th::ProcessMessages();
  EXPECT_EQ(target.shown, (std::vector<DWORD>{20}));
  th::DoubleClickAt(graph->GetHandle(), 60, 50);  // between the marks
  th::ProcessMessages();
  EXPECT_EQ(target.shown.size(), 1u);

  // The graph gives its comment references back.
  graph.reset();
  EXPECT_EQ(early.refs, 0);
  EXPECT_EQ(late.refs, 0);
  // The table lives on in the fixture, so it must give up the recording before this local is
  // destroyed.
  settings->SetSourceObject(nullptr);
  EXPECT_EQ(recording.refs, 0);
}

TEST_F(GraphWindow, WithoutCommentsAtTheSourceTheCommentPlotStaysUnread) {
  table.Fill(0, {1, 5});
  table.Fill(1, {2, 6});
  FakeScale notARecording;  // answers neither comments nor record data
  // The source is set but offers neither interface, so the comment plot is created and stays
  // invalid, while the trace, which comes from the table's columns, is read as usual.
  static_cast<ITabulatedSettings*>(table.t)->SetSourceObject(&notARecording);
  SetUpPlot(kTimeAlongX);
  EXPECT_FALSE(graph->CommentPlots().at({0, 1})->valid);
  EXPECT_TRUE(Plot().valid);
  th::DoubleClickAt(graph->GetHandle(), 10, 50);
  th::ProcessMessages();
  EXPECT_TRUE(target.shown.empty());
  static_cast<ITabulatedSettings*>(table.t)->SetSourceObject(nullptr);
}

TEST_F(GraphWindow, NewScalesReachGridPlotsAndCommentPlots) {
  table.Fill(0, {1, 5, 9});
  table.Fill(1, {2, 6, 2});
  SetUpPlot(kTimeAlongX);
  // With these scales (5, 6) lies at 5 x 5 = 25 and (6 - 24) x -5 = 90. The last point is at x =
  // 45, so the trace no longer reaches the old place of (5, 6).
  FakeScale x2(5, 0), y2(-5, -24);  // half the size
  graph->SetScales(&x2, &y2);
  // The zero count shows that SetScales replaced the scales in the grid, the plot and the comment
  // plot too, since one left behind would keep a reference.
  EXPECT_EQ(xs.refs, 0);  // nothing keeps the old scales
  EXPECT_EQ(ys.refs, 0);
  InvalidateRect(graph->GetHandle(), nullptr, FALSE);
  th::ProcessMessages();
  EXPECT_EQ(Pixel(25, 90), kTrace);  // (5, 6)
  EXPECT_NE(Pixel(50, 60), kTrace);
  graph.reset();
  EXPECT_EQ(x2.refs, 0);
  EXPECT_EQ(y2.refs, 0);
}

TEST_F(GraphWindow, TakesAndReleasesItsReferences) {
  table.Fill(0, {1});
  table.Fill(1, {2});
  SetUpPlot();
  EXPECT_GT(xs.refs, 1);  // the graph, its grid and its plot
  EXPECT_GT(target.refs, 0);
  graph.reset();
  EXPECT_EQ(xs.refs, 0);
  EXPECT_EQ(ys.refs, 0);
  EXPECT_EQ(target.refs, 0);
}

}  // namespace
