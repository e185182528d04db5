// The read-out's nearest point: pixel distances through the scales, the first
// of equal distances, clamped pixels.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "graph/NearestPoint.h"
#include "tests/graph/PlotFakes.h"

using namespace GUILib;
using plottest::FakeScale;

TEST(FindNearestPoint, PicksTheFirstRowAtTheSmallestPixelDistance) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    double x, y;
    std::vector<float> xs, ys;
    std::optional<size_t> found;
  };
  const Case cases[] = {
      {0, 0, {}, {}, std::nullopt},
      {2.1, 3, {1, 2, 3}, {3, 3, 3}, 1},
      {2.5, 3, {1, 2, 3}, {3, 3, 3}, 1},   // a tie: the first wins
      {0, 0, {1, 1}, {0, 0}, 0},           // equal points: the first
      {2, 3, {2, nan}, {30, 3}, 0},        // a row with NaN is never chosen
      {2, 3, {nan}, {3}, std::nullopt},
      {0, 0, {3, 0}, {4, 5.5f}, 0},        // 5 pixels each way; 5.5 scales to 5 as well
      {0, 0, {1e9f, 2e9f}, {0, 0}, 0},     // both clamp to 16000: a tie
      {0, 0, {1, 2, 3}, {1, 2}, 0},        // rows beyond the shorter column are not read
  };
  FakeScale sx(1, 0), sy(1, 0);
  for (const Case& k : cases) {
    EXPECT_EQ(FindNearestPoint(&sx, &sy, k.x, k.y, k.xs, k.ys), k.found) << k.x << "," << k.y;
  }
}

TEST(FindNearestPoint, MeasuresInPixelsNotValues) {
  // x: 1 value is 100 pixels; y: 1 value is 1 pixel. From (0, 0), the row
  // (0.5, 0) is 50 pixels away and (0, 30) only 30, though far more in values.
  FakeScale sx(100, 0), sy(1, 0);
  const std::vector<float> xs{0.5f, 0}, ys{0, 30};
  EXPECT_EQ(FindNearestPoint(&sx, &sy, 0, 0, xs, ys), 1u);
}

TEST(PixelToValues, AsksEachScaleForItsOwnCoordinate) {
  FakeScale sx(2, 0), sy(-1, -100);
  double x = 0, y = 0;
  ASSERT_TRUE(PixelToValues(&sx, &sy, 10, 30, &x, &y));
  EXPECT_DOUBLE_EQ(x, 5);
  EXPECT_DOUBLE_EQ(y, 70);
  EXPECT_FALSE(PixelToValues(nullptr, &sy, 10, 30, &x, &y));
}
