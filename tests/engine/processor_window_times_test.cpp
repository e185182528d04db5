#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/engine/ProcessorFixture.h"

namespace {

using Log = std::vector<std::string>;
using proctest::kCO2;
using proctest::kFlow;
using proctest::kO2;
using proctest::kTemperature;
using proctest::ProcessorTest;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Averaging times and sample intervals that give no window the loop can use.
// A run before each leaves samples in its window and its buffers; the refused
// Reset must drop both, hold no enumerator, and let Process append nothing.
TEST_F(ProcessorTest, TimesGivingNoUsableWindowAreRefused) {
  struct Case {
    double averagingTime, interval;
  };
  const Case cases[] = {
      {0, 0.01},    {-10, 0.01}, {10, 0},    {10, -0.01},    {kInf, 0.01},       {10, kInf},
      {kNaN, 0.01}, {10, kNaN},  {-kInf, 1}, {1e10, 1},      {2147483648.0, 1}, {1e300, 1e-300},
      {10, 0x1p-1074}, {1e-300, 1e300},  // quotients of infinity and of 0
  };
  Record().channels.temperatureChannel = kTemperature;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.averagingTime << " / " << c.interval);
    rec = proctest::GasRecording(interval);
    const ULONG recordingRefs = rec.References();
    rec.GrowAll(150);
    ASSERT_TRUE(Start(1.0, 0.0, true));
    EXPECT_TRUE(processor.Process());
    const int rows = table->Rows();
    ASSERT_GT(processor.WindowCount(), 0);

    EXPECT_FALSE(processor.Reset(3.0, c.interval, c.averagingTime, rec.Enum(kFlow).Get(), rec.Enum(kO2).Get(),
                                 rec.Enum(kCO2).Get(), rec.Enum(kTemperature).Get()));
    EXPECT_EQ(processor.WindowLength(), 0);
    EXPECT_EQ(processor.WindowCount(), 0);
    EXPECT_EQ(processor.Time(), 3.0);
    EXPECT_EQ(processor.Buffers().Count(), 0u);
    EXPECT_EQ(processor.Buffers().Held(), 0);
    EXPECT_EQ(rec.References(), recordingRefs);

    rec.GrowAll(500);
    table->Take();
    EXPECT_TRUE(processor.Process());
    EXPECT_EQ(table->Take(), (Log{"Suspend", "Resume", "Send"}));
    EXPECT_EQ(table->Rows(), rows);
  }
}

// The largest quotients that still fit are windows, not refusals.
TEST_F(ProcessorTest, QuotientsJustInsideTheRangeAreWindows) {
  rec.GrowAll(10);
  interval = 1e-9;
  ASSERT_TRUE(Start(1e-3));  // 1e6 samples
  EXPECT_EQ(processor.WindowLength(), 1000000);
  interval = 1e10;
  ASSERT_TRUE(Start(1e-3));  // far below one interval
  EXPECT_EQ(processor.WindowLength(), 1);
  EXPECT_TRUE(processor.Process());
  EXPECT_EQ(table->Rows(), 10);
}

}  // namespace
