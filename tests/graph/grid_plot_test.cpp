// The grid: dotted lines or single dots at the ticks of both scales, inside the
// plot and the scales' pixel extents.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "graph/GridPlot.h"
#include "tests/graph/PlotFakes.h"
#include "tests/platform/gdi_fixture.h"

using namespace GUILib;
using OWL::TRect;
using plottest::FakeScale;

namespace {

constexpr COLORREF kGrid = 0xF0CAA6;

std::string Column(const GdiCanvas& c, int x, COLORREF ink) {
  std::string s;
  for (int y = 0; y < c.h; ++y) {
    COLORREF v = c.At(x, y);
    s += v == RGB(255, 255, 255) ? '.' : v == ink ? '#' : '?';
  }
  return s;
}

std::set<std::pair<int, int>> Inked(const GdiCanvas& c) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      if (c.At(x, y) != RGB(255, 255, 255)) out.insert({x, y});
  return out;
}

// x ticks at scale pixels 1, 9, 17, ...; y ticks at 10, 6, 2, ... (running up).
struct GridScales {
  GridScales() {
    x.firstTick = 1;
    x.spacing = 8;
    x.lowest = 0;
    x.highest = 30;
    y.firstTick = 10;
    y.spacing = -4;
    y.lowest = 0;
    y.highest = 20;
  }
  FakeScale x, y;
};

}  // namespace

TEST(GridPlot, DottedLinesAtEveryTickInsideTheBounds) {
  GridScales s;
  GdiCanvas c(24, 16);
  OWL::TDC dc(c.dc);
  SetBkMode(c.dc, TRANSPARENT);
  GridPlot grid(&s.x, &s.y, kGrid);
  // Scale pixel 0 sits at the plot's top-left corner less the margins: x ticks
  // at 3, 11, 19; y ticks at 12, 8, 4; bounds x 2..22, y 2..14.
  grid.SetMargins(0, 0);
  grid.Draw(dc, TRect(2, 2, 22, 14));
  // Horizontal lines run from the left bound with the dot pattern (3 on, 3 off),
  // the right bound left out; the vertical lines cross them.
  EXPECT_EQ(c.Row(12, kGrid), "..###...####..###..###..");
  EXPECT_EQ(c.Row(8, kGrid), "..###...####..###..###..");
  EXPECT_EQ(c.Row(2, kGrid), "........................");
  // Vertical lines run from the bottom bound up, the top bound left out.
  EXPECT_EQ(Column(c, 3, kGrid), "....#.###...###.");
  EXPECT_EQ(Column(c, 11, kGrid), "......###...###.");  // the line at y 4 is off at x 11
  EXPECT_EQ(Column(c, 20, kGrid), "....#...#...#...");
}

TEST(GridPlot, DotsOnlyAtTickCrossingsInsideTheBounds) {
  struct Case {
    int xMargin, yMargin, xHighest, yHighest;
    std::set<std::pair<int, int>> dots;
  };
  const Case cases[] = {
      // x ticks 3, 11, 19; y ticks 12, 8, 4.
      {0, 0, 30, 20, {{3, 12}, {11, 12}, {19, 12}, {3, 8}, {11, 8}, {19, 8}, {3, 4}, {11, 4}, {19, 4}}},
      // The x extent ends at scale pixel 10 (graph pixel 12): the tick at 19 is out.
      {0, 0, 10, 20, {{3, 12}, {11, 12}, {3, 8}, {11, 8}, {3, 4}, {11, 4}}},
      // Margins of 2 shift every tick 2 pixels left and up: x 1 (outside), 9, 17;
      // y 10, 6, 2; the tick at x 1 is left of the plot.
      {2, 2, 30, 20, {{9, 10}, {17, 10}, {9, 6}, {17, 6}, {9, 2}, {17, 2}}},
      // The y extent ends at scale pixel 7 (graph pixel 9 with no margin): y 12 is out.
      {0, 0, 30, 7, {{3, 8}, {11, 8}, {19, 8}, {3, 4}, {11, 4}, {19, 4}}},
  };
  for (const Case& k : cases) {
    GridScales s;
    s.x.highest = k.xHighest;
    s.y.highest = k.yHighest;
    GdiCanvas c(24, 16);
    OWL::TDC dc(c.dc);
    GridPlot grid(&s.x, &s.y, kGrid, kGridDots);
    grid.SetMargins(k.xMargin, k.yMargin);
    grid.Draw(dc, TRect(2, 2, 22, 14));
    EXPECT_EQ(Inked(c), k.dots) << k.xMargin << " " << k.xHighest << " " << k.yHighest;
    for (auto [x, y] : k.dots) EXPECT_EQ(c.At(x, y), kGrid);
  }
}

TEST(GridPlot, TicksRunningEitherWayEndAndAZeroSpacingDrawsNothing) {
  struct Case {
    double first, spacing;
    std::set<int> rows;
  };
  const Case cases[] = {
      {10, -4, {12, 8, 4}},
      {0, 4, {2, 6, 10, 14}},    // ticks running down the plot
      {-400, 4, {2, 6, 10, 14}}, // far before the plot
      {400, -4, {14, 10, 6, 2}}, // far after it
      {0, 0, {}},
  };
  for (const Case& k : cases) {
    GridScales s;
    s.y.firstTick = k.first;
    s.y.spacing = k.spacing;
    s.x.firstTick = 1;
    s.x.spacing = 100;  // one x tick, at graph pixel 3
    GdiCanvas c(24, 16);
    OWL::TDC dc(c.dc);
    GridPlot grid(&s.x, &s.y, kGrid, kGridDots);
    grid.Draw(dc, TRect(2, 2, 22, 14));
    std::set<int> rows;
    for (auto [x, y] : Inked(c)) rows.insert(y);
    EXPECT_EQ(rows, k.rows) << k.first << " " << k.spacing;
  }
}

TEST(GridPlot, KeepsOneReferenceToEachScale) {
  GridScales s;
  FakeScale other;
  {
    GridPlot grid(&s.x, &s.y, kGrid);
    EXPECT_EQ(s.x.refs, 1);
    grid.SetScales(&other, &other);
    EXPECT_EQ(s.x.refs, 0);
    EXPECT_EQ(other.refs, 2);
  }
  EXPECT_EQ(other.refs, 0);
}
