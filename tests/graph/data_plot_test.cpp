// Traces: rows to pixel runs, layers in order, and the pixels that the line and
// point styles put on a memory DC.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "graph/DataPlotXY.h"
#include "tests/graph/PlotFakes.h"
#include "tests/platform/gdi_fixture.h"

using namespace GUILib;
using OWL::TPoint;
using OWL::TRect;
using plottest::FakeScale;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr COLORREF kInk = RGB(200, 0, 0);

// Writes what it was asked to draw into a log.
struct RecordingDraw : DrawObject {
  explicit RecordingDraw(std::string* log, std::string tag) : log(log), tag(std::move(tag)) {}
  void Draw(OWL::TDC&, const TRect* clip, const std::vector<TPoint>& points, const std::vector<int>& runs,
            COLORREF colour, int size, int penStyle) override {
    std::ostringstream out;
    out << tag << "[";
    for (const TPoint& p : points) out << "(" << p.x << "," << p.y << ")";
    out << " runs";
    for (int n : runs) out << " " << n;
    out << " c" << colour << " s" << size << " p" << penStyle;
    if (clip) out << " clip" << clip->left << "," << clip->top;
    out << "]";
    *log += out.str();
  }
  std::string* log;
  std::string tag;
};

std::string Column(const GdiCanvas& c, int x, COLORREF ink) {
  std::string s;
  for (int y = 0; y < c.h; ++y) {
    COLORREF v = c.At(x, y);
    s += v == RGB(255, 255, 255) ? '.' : v == ink ? '#' : '?';
  }
  return s;
}

int CountInk(const GdiCanvas& c) {
  int n = 0;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) n += c.At(x, y) != RGB(255, 255, 255);
  return n;
}

}  // namespace

TEST(DataPlotXY, RowsBecomeRunsSplitAtNonFiniteValues) {
  struct Case {
    std::vector<float> x, y;
    std::vector<int> runs;
    size_t points;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {{1, kNaN, 3, 5}, {2, 5, 4, 6}, {1, 2}, 3},
      {{1, 2, 3}, {1, kNaN, 3}, {1, 1}, 2},
      {{kNaN, 1, 2, inf}, {0, 1, 2, 3}, {2}, 2},
      {{1, 2, 3, 4}, {1, 2}, {2}, 2},  // rows beyond the shorter column are not read
      {{}, {}, {}, 0},
      {{kNaN}, {kNaN}, {}, 0},
  };
  FakeScale sx, sy;
  for (const Case& c : cases) {
    std::vector<TPoint> points;
    std::vector<int> runs;
    DataPlotXY::MakeRuns(TRect(0, 0, 10, 10), &sx, &sy, c.x, c.y, points, runs);
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(points.size(), c.points);
  }
}

TEST(DataPlotXY, LayersDrawInAscendingOrderWithTheirStyleAndThePlotRectangleAsClip) {
  FakeScale sx(2, 1), sy(-1, -10);  // x pixel = (x + 1) * 2, y pixel = (y - 10) * -1
  std::string log;
  {
    DataPlotXY plot(&sx, &sy);
    EXPECT_EQ(sx.refs, 1);
    plot.SetDrawStyle(5, kDrawStylePoints, 2);
    plot.SetDrawStyle(0, kDrawStyleLines, 0);
    plot.FindLayer(5)->drawObject = RefCountPtr<DrawObject>(new RecordingDraw(&log, "L5"));
    plot.FindLayer(0)->drawObject = RefCountPtr<DrawObject>(new RecordingDraw(&log, "L0"));
    plot.FindLayer(0)->colour = 7;
    const std::vector<float> x{1, kNaN, 3, 5}, y{2, 5, 4, 6};
    OWL::TDC dc(nullptr);
    plot.Draw(dc, TRect(10, 20, 110, 120), x, y);
    EXPECT_EQ(log,
              "L0[(14,28)(18,26)(22,24) runs 1 2 c7 s0 p0]"
              "L5[(14,28)(18,26)(22,24) runs 1 2 c0 s2 p0]");
    log.clear();
    plot.SetClip(true);
    plot.SetDrawStyle(0, kDrawStyleNone, 0);  // the layer stays, without a drawing object
    ASSERT_NE(plot.FindLayer(0), nullptr);
    plot.Draw(dc, TRect(10, 20, 110, 120), x, y);
    EXPECT_EQ(log, "L5[(14,28)(18,26)(22,24) runs 1 2 c0 s2 p0 clip10,20]");
  }
  EXPECT_EQ(sx.refs, 0);
  EXPECT_EQ(sy.refs, 0);
}

TEST(DataPlotXY, SetDrawStyleMakesTheLayersDrawingObjectAndResetsThePenStyle) {
  FakeScale s;
  DataPlotXY plot(&s, &s);
  EXPECT_EQ(plot.FindLayer(1), nullptr);
  EXPECT_TRUE(plot.SetDrawStyle(1, kDrawStyleLines, 3));
  DrawLayer* l = plot.FindLayer(1);
  ASSERT_NE(l, nullptr);
  EXPECT_NE(dynamic_cast<DrawLineSegments*>(l->drawObject.Get()), nullptr);
  EXPECT_EQ(l->size, 3);
  l->penStyle = PS_DOT;
  l->colour = kInk;
  EXPECT_TRUE(plot.SetDrawStyle(1, kDrawStylePoints, 2));
  EXPECT_NE(dynamic_cast<DrawPoints*>(l->drawObject.Get()), nullptr);
  EXPECT_EQ(l->penStyle, PS_SOLID);
  EXPECT_EQ(l->colour, kInk);  // the colour is set separately
  EXPECT_TRUE(plot.SetDrawStyle(1, kDrawStyleNone, 0));
  EXPECT_FALSE(l->drawObject);
}

TEST(DataPlotXY, ValuesBeyondTheClampAreDrawnAtTheClamp) {
  FakeScale sx(1000, 0), sy(1, 0);
  std::vector<TPoint> points;
  std::vector<int> runs;
  const std::vector<float> x{1e9f, -1e9f, 15.75f, -0.0015f, 1e30f}, y{1, 2, 3, 4, 5};
  DataPlotXY::MakeRuns(TRect(5, 7, 50, 50), &sx, &sy, x, y, points, runs);
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points[0].x, 16000 + 5);
  EXPECT_EQ(points[1].x, -16000 + 5);
  EXPECT_EQ(points[2].x, 15750 + 5);
  EXPECT_EQ(points[3].x, -1 + 5);  // -1.5 truncated toward zero
  EXPECT_EQ(points[4].x, 16000 + 5);
  EXPECT_EQ(points[0].y, 1 + 7);
}

TEST(DataPlotXY, LinesDrawEveryRunOfTwoOrMorePoints) {
  // The isolated first point draws nothing, and must not keep the second run
  // from being drawn.
  GdiCanvas c(16, 10);
  OWL::TDC dc(c.dc);
  FakeScale s;
  DataPlotXY plot(&s, &s);
  plot.SetDrawStyle(0, kDrawStyleLines, 0);
  plot.FindLayer(0)->colour = kInk;
  const std::vector<float> x{1, kNaN, 3, 8}, y{2, 5, 4, 4};
  plot.Draw(dc, TRect(2, 1, 16, 10), x, y);
  EXPECT_EQ(c.Row(5, kInk), ".....#####......");  // (5,5) to (10,5), the end left out
  EXPECT_EQ(CountInk(c), 5);
}

TEST(DataPlotXY, PointsAreFilledCirclesInTheSquareAroundEachPoint) {
  GdiCanvas c(12, 12);
  OWL::TDC dc(c.dc);
  FakeScale s;
  DataPlotXY plot(&s, &s);
  plot.SetDrawStyle(1, kDrawStylePoints, 2);
  plot.FindLayer(1)->colour = kInk;
  const std::vector<float> x{5}, y{6};
  plot.Draw(dc, TRect(0, 0, 12, 12), x, y);
  // Inside the 4 x 4 square from (3, 4) to (7, 8), right and bottom edges left out.
  for (int yy = 0; yy < 12; ++yy)
    for (int xx = 0; xx < 12; ++xx)
      if (xx < 3 || xx > 6 || yy < 4 || yy > 7) {
        EXPECT_EQ(c.At(xx, yy), RGB(255, 255, 255)) << xx << "," << yy;
      }
  EXPECT_EQ(c.At(5, 6), kInk);
  EXPECT_EQ(c.At(4, 5), kInk);
  EXPECT_EQ(c.Row(6, kInk).substr(3, 4), "####");
  EXPECT_EQ(Column(c, 5, kInk).substr(4, 4), "####");
}

TEST(DataPlotXY, ClippingKeepsTheTraceInsideThePlotAndIsRemovedAfterwards) {
  GdiCanvas c(20, 10);
  OWL::TDC dc(c.dc);
  FakeScale s;
  DataPlotXY plot(&s, &s);
  plot.SetDrawStyle(0, kDrawStyleLines, 0);
  plot.FindLayer(0)->colour = kInk;
  plot.SetClip(true);
  const std::vector<float> x{-5, 30}, y{3, 3};
  plot.Draw(dc, TRect(4, 1, 12, 8), x, y);
  EXPECT_EQ(c.Row(4, kInk), "....########........");
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(c.dc, probe), 0);  // no clip region left
  DeleteObject(probe);
  // Unclipped, the same trace runs to the edge of the bitmap.
  c.Clear(RGB(255, 255, 255));
  plot.SetClip(false);
  plot.Draw(dc, TRect(4, 1, 12, 8), x, y);
  EXPECT_EQ(c.Row(4, kInk), "####################");
}

TEST(DataPlotXY, TheClipRectangleIsTakenInLogicalCoordinates) {
  // With the viewport moved 5 pixels right, logical x 4..11 is device x 9..16.
  GdiCanvas c(24, 10);
  SetViewportOrgEx(c.dc, 5, 0, nullptr);
  OWL::TDC dc(c.dc);
  FakeScale s;
  DataPlotXY plot(&s, &s);
  plot.SetDrawStyle(2, kDrawStylePoints, 1);
  plot.FindLayer(2)->colour = kInk;
  plot.SetClip(true);
  const std::vector<float> x{-1, 2, 8}, y{3, 3, 3};
  plot.Draw(dc, TRect(4, 1, 12, 8), x, y);
  SetViewportOrgEx(c.dc, 0, 0, nullptr);
  // Points at logical 3, 6 and 12 are at device 8, 11 and 17, each covering its
  // own pixel and the one left of it: only 10, 11 and 16 are inside the clip.
  EXPECT_EQ(c.Row(4, kInk), "..........##....#.......");
  EXPECT_EQ(c.At(8, 4), RGB(255, 255, 255));
}
