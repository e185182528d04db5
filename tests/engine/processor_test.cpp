/*
 * Runs the processor over synthetic gas recordings and checks the eight-column rows it appends,
 * the samples left in its window and the references it holds. Samples grow in rec, reach the
 * processor through one enumerator per channel, and become a row of table whenever an averaging
 * window is full; an incomplete window waits for the next Process. A run needs settings, a table
 * and a Reset before Process; the fixture's Start covers these where a test does not spell them
 * out. Rows are compared with what Expected works out for the same stretch of samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/ProcessorFixture.h"

namespace {

using Log = std::vector<std::string>;
using proctest::ComPtr;
using proctest::GasRecording;
using proctest::kCO2;
using proctest::kFlow;
using proctest::kO2;
using proctest::kTemperature;
using proctest::LoggingTable;
using proctest::ProcessorTest;
using proctest::Row;

// A window whose gases and flow are known exactly: expired flow of -0.5 L/s,
// 16 %O2, 4 %CO2, 36.6 degC.
float KnownWindow(int channel, int) {
  switch (channel) {
    case kFlow:
      return -0.5f;
    case kO2:
      return 16.0f;
    case kCO2:
      return 4.0f;
    default:
      return 36.6f;
  }
}

TEST_F(ProcessorTest, WindowLengthIsTheRoundedUpQuotient) {
  struct Case {
    double averagingTime, interval;
    int length;
  };
  // 10 / 0.3 = 33.3 gives 34 and 10.001 / 1 gives 11, while the whole quotient 10 / 0.01 stays at
  // 1000. An averaging time below one interval, 0.004 / 0.01 = 0.4, still gives a window of one
  // sample.
  const Case cases[] = {{10, 0.01, 1000}, {10, 0.3, 34}, {0.004, 0.01, 1}, {0.01, 0.01, 1},
                        {120, 0.001, 120000}, {10.001, 1, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.averagingTime << " / " << c.interval);
    interval = c.interval;
    EXPECT_TRUE(Start(c.averagingTime));
    EXPECT_EQ(processor.WindowLength(), c.length);
    EXPECT_EQ(processor.WindowCount(), 0);
    EXPECT_EQ(processor.SampleInterval(), c.interval);
    EXPECT_EQ(processor.AveragingTime(), c.averagingTime);
  }
}

TEST_F(ProcessorTest, ThousandSampleWindowsOverTwoAndAHalfThousandSamples) {
  rec.GrowAll(2500);
  ASSERT_TRUE(Start(10, 5.0));
  ASSERT_EQ(processor.WindowLength(), 1000);
  EXPECT_TRUE(processor.Process());
  ASSERT_EQ(table->Rows(), 2);
  ExpectRow(0, Expected(0, 1000, 1, TimeAfter(5.0, 1000)));
  ExpectRow(1, Expected(1000, 1000, 2, TimeAfter(5.0, 2000)));
  EXPECT_NEAR(table->RowAt(1)[1], 25.0f, 1e-4);
  EXPECT_EQ(processor.WindowCount(), 500);
  // Time follows the samples taken in, not the rows written: 5 + 2500 * 0.01 = 30 s, although the
  // last row is stamped 25.
  EXPECT_EQ(processor.Time(), TimeAfter(5.0, 2500));
  EXPECT_EQ(processor.StartTime(), 5.0);

  // The 500 left over are the start of the next window.
  rec.GrowAll(500);
  EXPECT_TRUE(processor.Process());
  // Samples 2000 to 2499 came with the first call and 2500 to 2999 with this one, so the
  // unfinished window has to survive between calls.
  ASSERT_EQ(table->Rows(), 3);
  ExpectRow(2, Expected(2000, 1000, 3, TimeAfter(5.0, 3000)));
  EXPECT_EQ(processor.WindowCount(), 0);
}

TEST_F(ProcessorTest, AveragingShorterThanTheIntervalGivesARowPerSample) {
  rec.GrowAll(7);
  ASSERT_TRUE(Start(0.004));
  EXPECT_TRUE(processor.Process());
  ASSERT_EQ(table->Rows(), 7);
  for (int r = 0; r < 7; ++r) ExpectRow(r, Expected(r, 1, r + 1, TimeAfter(0, r + 1)));
}

TEST_F(ProcessorTest, KnownWindowGivesTheHandWorkedRow) {
  // The last column depends on the body weight: 1288.5090 / 70 / 3.5 = 5.25922.
  Record().subject.weight = 70;
  rec.GrowAll(100, KnownWindow);
  ASSERT_TRUE(Start(1.0));
  EXPECT_TRUE(processor.Process());
  ASSERT_EQ(table->Rows(), 1);
  // Vstpd = (760 - PH2O(36.6)) / 309.75 * 30 * 273.15 / 760 = 24.854487
  // VO2 = (0.8 * (0.2093 / 0.7904) - 0.16) * Vstpd, VCO2 = (0.04 - 0.8 * (0.0003 / 0.7904)) * Vstpd
  const float expected[8] = {1, 1.0f, 30.0f, 1.2885090f, 0.9866326f, 0.7657165f, 25.566372f, 5.2592202f};
  // Column 2 is the flow per minute, 0.5 L/s * 60 = 30, and column 5 the quotient of the two gas
  // volumes, 0.9866326 / 1.2885090 = 0.7657165.
  const std::vector<float> got = table->RowAt(0);
  for (int c = 0; c < 8; ++c) EXPECT_NEAR(got[std::size_t(c)], expected[c], 2e-6 * std::fabs(expected[c])) << c;
  // The helper the other tests compare with agrees.
  ExpectRow(0, Expected(0, 100, 1, TimeAfter(0, 100)));
}

TEST_F(ProcessorTest, VolumeTypeDecidesWhichFlowCountsAndWhichFormulas) {
  struct Case {
    int volumeType;
    float flowSign;  // sign of the flow samples, 0 for both signs
    bool perKilogram;
    int weight;
    bool zeros;  // columns 2 to 7 all 0
  };
  // Negative flow is expired and positive flow inspired. Inspired volume over purely negative
  // flow, or expired over purely positive, finds no sample that counts, so the first two cases
  // must give zeros.
  const Case cases[] = {
      {Oxavent::Inspired, -1, false, 70, true},  {Oxavent::Expired, +1, false, 70, true},
      {Oxavent::Inspired, 0, false, 70, false},  {Oxavent::Expired, 0, true, 70, false},
      {Oxavent::Inspired, +1, true, 0, false},   {2, 0, false, 70, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume type " << c.volumeType << " sign " << c.flowSign);
    GasRecording data;
    data.GrowAll(250, [&](int channel, int p) {
      const float v = proctest::SignalAt(channel, p);
      if (channel != kFlow) return v;
      const float magnitude = std::fabs(v);
      // With sign 0 the samples at p = 0, 3, 6 and so on are inspired and the others expired, so
      // both volume types find flow to count.
      return c.flowSign != 0 ? c.flowSign * magnitude : (p % 3 ? -magnitude : magnitude);
    });
    // A new recording and a new table restart positions at 0 and row numbers at 1, so Expected
    // needs no offset from earlier cases.
    rec = data;
    table = ComPtr<LoggingTable>::Adopt(LoggingTable::Create());
    Record().environment.volumeType = c.volumeType;
    Record().environment.humidity = 0.4;
    Record().relativeToWeight = c.perKilogram;
    Record().subject.weight = c.weight;
    ASSERT_TRUE(Start(1.0));
    EXPECT_TRUE(processor.Process());
    ASSERT_EQ(table->Rows(), 2);
    for (int r = 0; r < 2; ++r) ExpectRow(r, Expected(100 * r, 100, r + 1, TimeAfter(0, 100 * (r + 1))));
    // Checked apart from Expected, which would agree with the processor if both made the same
    // slip. A false flag claims nothing about zeros in the other cases.
    if (c.zeros) {
      for (int col = 2; col < 8; ++col) EXPECT_EQ(table->RowAt(0)[std::size_t(col)], 0.0f) << col;
    }
  }
}

TEST_F(ProcessorTest, TemperatureComesFromTheChannelOnlyWhenConfiguredAndGiven) {
  struct Case {
    int temperatureChannel;
    bool given;
    int channelUnit;
    int environmentUnit;
    double breathTemperature;
    bool fromChannel;
  };
  // The channel counts only if the settings name it and Reset gets its enumerator; the later cases
  // lack one or the other. 97.9 degF is about 36.6 degC, so the constant means nearly the same
  // temperature in both units.
  const Case cases[] = {
      {kTemperature, true, Oxavent::Celsius, Oxavent::Celsius, 36.6, true},
      {kTemperature, true, Oxavent::Fahrenheit, Oxavent::Celsius, 36.6, true},
      {kTemperature, true, Oxavent::Kelvin, Oxavent::Fahrenheit, 97.9, true},
      // Configured but without an enumerator: the constant, in its own unit.
      {kTemperature, false, Oxavent::Fahrenheit, Oxavent::Celsius, 36.6, false},
      {kTemperature, false, Oxavent::Celsius, Oxavent::Fahrenheit, 97.9, false},
      // Not configured: an enumerator given is not used.
      {-1, true, Oxavent::Fahrenheit, Oxavent::Celsius, 36.6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "channel " << c.temperatureChannel << " given " << c.given << " unit "
                                    << c.channelUnit << "/" << c.environmentUnit);
    GasRecording data;
    data.GrowAll(200, [&](int channel, int p) {
      const float v = proctest::SignalAt(channel, p);
      if (channel != kTemperature) return v;
      // The deviation from 36 is carried over unscaled: v = 37 becomes 97.8 degF, which is 36.56
      // degC and not 37. Rows therefore differ between the units, and each case is compared with
      // its own Expected.
      if (c.channelUnit == Oxavent::Fahrenheit) return 96.8f + (v - 36.0f);
      if (c.channelUnit == Oxavent::Kelvin) return 309.15f + (v - 36.0f);
      return v;
    });
    rec = data;
    table = ComPtr<LoggingTable>::Adopt(LoggingTable::Create());
    channelUnit = c.channelUnit;
    Record().channels.temperatureChannel = c.temperatureChannel;
    Record().environment.temperatureUnit = c.environmentUnit;
    Record().environment.breathTemperature = c.breathTemperature;
    ASSERT_TRUE(Start(1.0, 0.0, c.given));
    EXPECT_EQ(processor.UsesTemperatureChannel(), c.fromChannel);
    EXPECT_TRUE(processor.Process());
    ASSERT_EQ(table->Rows(), 2);
    for (int r = 0; r < 2; ++r)
      ExpectRow(r, Expected(100 * r, 100, r + 1, TimeAfter(0, 100 * (r + 1)), c.fromChannel));
  }
}

TEST_F(ProcessorTest, ConstantTemperatureIsNotReadInTheChannelsUnit) {
  // 36.6 degC read as degF would be 2.6 degC and the volume 18 % too high.
  channelUnit = Oxavent::Fahrenheit;
  Record().channels.temperatureChannel = kTemperature;
  rec.GrowAll(100, KnownWindow);
  ASSERT_TRUE(Start(1.0, 0.0, false));
  EXPECT_TRUE(processor.Process());
  ASSERT_EQ(table->Rows(), 1);
  EXPECT_NEAR(table->RowAt(0)[3], 1.2885090f, 3e-6);  // VO2 at 36.6 degC
}

TEST_F(ProcessorTest, RowsComeOnlyFromPositionsEveryChannelHas) {
  Record().channels.temperatureChannel = kTemperature;
  // %O2 is the shortest at 70, so only positions 0 to 69 count: one window of 50 and 20 samples
  // towards the next.
  rec.Grow(kFlow, 130);
  rec.Grow(kO2, 70);
  rec.Grow(kCO2, 100);
  rec.Grow(kTemperature, 90);
  ASSERT_TRUE(Start(0.5, 0.0, true));
  ASSERT_EQ(processor.WindowLength(), 50);
  EXPECT_TRUE(processor.Process());
  ASSERT_EQ(table->Rows(), 1);
  EXPECT_EQ(processor.WindowCount(), 20);
  EXPECT_EQ(processor.Time(), TimeAfter(0, 70));

  // All four channels now reach 130, flow without growing: two windows of 50 and a rest of 30.
  rec.Grow(kO2, 60);
  rec.Grow(kCO2, 30);
  rec.Grow(kTemperature, 40);
  EXPECT_TRUE(processor.Process());
  ASSERT_EQ(table->Rows(), 2);
  EXPECT_EQ(processor.WindowCount(), 30);
  ExpectRow(0, Expected(0, 50, 1, TimeAfter(0, 50), true));
  ExpectRow(1, Expected(50, 50, 2, TimeAfter(0, 100), true));
}

// Channels growing by uneven amounts with a Process after each step give the
// same table as one pass over the finished recording.
TEST_F(ProcessorTest, UnevenOnlineGrowthMatchesOneOfflinePass) {
  constexpr int kTotal = 5000;
  Record().channels.temperatureChannel = kTemperature;
  ASSERT_TRUE(Start(3.0, 2.0, true));
  const int length = processor.WindowLength();
  // The fixed seed repeats the same uneven steps on every run. Unsigned arithmetic wraps without
  // undefined behaviour, and the upper bits are used because the low bits of such a generator have
  // short periods.
  unsigned seed = 12345;
  auto next = [&seed](int limit) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % unsigned(limit));
  };
  int calls = 0;
  while (rec.Length(kFlow) < kTotal || rec.Length(kO2) < kTotal || rec.Length(kCO2) < kTotal ||
         rec.Length(kTemperature) < kTotal) {
    // Each channel grows by 0 to 149 samples of its own, cut off at kTotal so that all four end at
    // the same length.
    for (int c = kFlow; c <= kTemperature; ++c) rec.Grow(c, std::min(next(150), kTotal - rec.Length(c)));
    EXPECT_TRUE(processor.Process());
    ++calls;
  }
  // With at most 149 samples a step, 5000 take at least 34 calls, so this fails if the growth ever
  // turns into a few large blocks.
  EXPECT_GT(calls, 20);
  ASSERT_EQ(table->Rows(), kTotal / length);
  EXPECT_EQ(processor.Time(), TimeAfter(2.0, kTotal));

  auto offline = ComPtr<LoggingTable>::Adopt(LoggingTable::Create());
  Oxavent::COxaventProcessor once;
  once.SetSettings(Settings(), channelUnit);
  once.SetTable(offline.Get());
  ASSERT_TRUE(once.Reset(2.0, interval, 3.0, rec.Enum(kFlow).Get(), rec.Enum(kO2).Get(), rec.Enum(kCO2).Get(),
                         rec.Enum(kTemperature).Get()));
  EXPECT_TRUE(once.Process());
  ASSERT_EQ(offline->Rows(), table->Rows());
  // No tolerance here: splitting the input over calls must not change even the last bit of a
  // value. Both passes could still share an error, so the last row is also compared with Expected:
  // row 16 over samples 4500 to 4799, stamped 2 + 48 = 50 s.
  for (int r = 0; r < table->Rows(); ++r) EXPECT_EQ(table->RowAt(r), offline->RowAt(r)) << r;
  ExpectRow(table->Rows() - 1,
            Expected((kTotal / length - 1) * length, length, kTotal / length,
                     TimeAfter(2.0, (kTotal / length) * length), true));
}

TEST_F(ProcessorTest, EnumeratorsStartingApartAreBroughtToTheFirstOnesPosition) {
  Record().channels.temperatureChannel = kTemperature;
  rec.GrowAll(1000);
  auto flow = rec.Enum(kFlow);
  auto o2 = rec.Enum(kO2);
  auto co2 = rec.Enum(kCO2);
  auto t = rec.Enum(kTemperature);
  // The skips leave flow at 3, %O2 at 10, %CO2 at 0 and temperature at 7. Flow is the first one
  // handed over, so %O2 and temperature must go back to 3 and %CO2 forward.
  int skipped = 0;
  flow->Skip(3, &skipped);
  o2->Skip(10, &skipped);
  t->Skip(7, &skipped);
  processor.SetSettings(Settings(), channelUnit);
  processor.SetTable(table.Get());
  ASSERT_TRUE(processor.Reset(0, interval, 1.0, flow.Get(), o2.Get(), co2.Get(), t.Get()));
  EXPECT_TRUE(processor.Process());
  ASSERT_EQ(table->Rows(), 9);  // 997 samples from position 3
  EXPECT_EQ(processor.WindowCount(), 97);
  // Only the sample positions shift by 3. The clock starts at the time given to Reset, so the
  // first row still ends at 1 s.
  ExpectRow(0, Expected(3, 100, 1, TimeAfter(0, 100), true));
  ExpectRow(8, Expected(803, 100, 9, TimeAfter(0, 900), true));
}

TEST_F(ProcessorTest, NothingIsProcessedWhileTheEnumeratorsCannotMeet) {
  rec.Grow(kFlow, 200);
  rec.Grow(kO2, 2);
  rec.Grow(kCO2, 200);
  auto flow = rec.Enum(kFlow);
  int skipped = 0;
  flow->Skip(5, &skipped);
  processor.SetSettings(Settings(), channelUnit);
  processor.SetTable(table.Get());
  ASSERT_TRUE(processor.Reset(0, interval, 1.0, flow.Get(), rec.Enum(kO2).Get(), rec.Enum(kCO2).Get(), nullptr));
  // Waiting for samples is not a refusal: Process answers true, but counts no sample and leaves
  // the clock at the start time.
  EXPECT_TRUE(processor.Process());
  EXPECT_EQ(table->Rows(), 0);
  EXPECT_EQ(processor.WindowCount(), 0);
  EXPECT_EQ(processor.Time(), 0.0);

  // The next call finds them together at the lowest position reached.
  rec.Grow(kO2, 198);
  EXPECT_TRUE(processor.Process());
  ASSERT_EQ(table->Rows(), 1);
  EXPECT_EQ(processor.WindowCount(), 98);
  ExpectRow(0, Expected(2, 100, 1, TimeAfter(0, 100)));
}

TEST_F(ProcessorTest, RowNumbersContinueFromTheLongestColumn) {
  table->AppendRowOf(9.0f);
  table->AppendRowOf(9.0f);
  table->AppendRowOf(9.0f);
  rec.GrowAll(200);
  ASSERT_TRUE(Start(1.0));
  EXPECT_TRUE(processor.Process());
  ASSERT_EQ(table->Rows(), 5);
  // Numbers come from the column length of 3, not from the cells: the new rows are 4 and 5
  // although the cells above them hold 9.
  EXPECT_EQ(table->RowAt(3)[0], 4.0f);
  EXPECT_EQ(table->RowAt(4)[0], 5.0f);

  // With uneven columns the longest one counts; the table is still written.
  table = ComPtr<LoggingTable>::Adopt(LoggingTable::Create());
  table->AppendRowOf(9.0f);
  table->Inner()->AppendValue(0, 9.0f);
  table->Inner()->AppendValue(0, 9.0f);
  // The answer is false because column 0 has three values and the others one, yet the table is
  // kept and Process goes on with it without a new Reset. The 200 samples before left the window
  // empty, so 100 more complete exactly one row.
  EXPECT_FALSE(processor.SetTable(table.Get()));
  rec.GrowAll(100);
  EXPECT_TRUE(processor.Process());
  EXPECT_EQ(table->RowAt(3)[0], 4.0f);  // column 0 held three values
  int length = 0;
  table->GetColumnLength(7, &length);
  EXPECT_EQ(length, 2);
}

TEST_F(ProcessorTest, SetTableAsksForEightColumnsOfEqualLength) {
  struct Case {
    int columns;
    int extraInFirst;  // rows added to column 0 only
    bool answer;
  };
  const Case cases[] = {{8, 0, true}, {9, 0, true}, {7, 0, false}, {0, 0, false}, {8, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " columns, " << c.extraInFirst << " extra");
    auto t = ComPtr<LoggingTable>::Adopt(LoggingTable::Create(c.columns));
    if (c.columns) t->AppendRowOf(1.0f);
    for (int i = 0; i < c.extraInFirst; ++i) t->Inner()->AppendValue(0, 1.0f);
    EXPECT_EQ(processor.SetTable(t.Get()), c.answer);
    // One reference is t's own, the other the processor's. A false answer therefore does not tell
    // the caller that the table was let go.
    EXPECT_EQ(t->References(), 2u);  // held whatever the answer
  }
  EXPECT_FALSE(processor.SetTable(nullptr));
}

TEST_F(ProcessorTest, ProcessRefusesWithoutSettingsOrTableOrColumns) {
  rec.GrowAll(200);
  // No settings yet.
  processor.SetTable(table.Get());
  processor.Reset(0, interval, 1.0, rec.Enum(kFlow).Get(), rec.Enum(kO2).Get(), rec.Enum(kCO2).Get(), nullptr);
  EXPECT_FALSE(processor.Process());
  EXPECT_EQ(table->Take(), Log{});

  // Too few columns.
  auto narrow = ComPtr<LoggingTable>::Adopt(LoggingTable::Create(7));
  EXPECT_TRUE(processor.SetSettings(Settings(), channelUnit));
  processor.SetTable(narrow.Get());
  EXPECT_FALSE(processor.Process());
  EXPECT_EQ(narrow->Take(), Log{});
  EXPECT_EQ(narrow->Rows(), 0);

  // Settings taken away again.
  processor.SetTable(table.Get());
  EXPECT_FALSE(processor.SetSettings(nullptr, channelUnit));
  // AddRef returns the new count: the test's own reference and this one make 2, where one still
  // held by the processor would make 3. The Release below undoes the probe.
  EXPECT_EQ(settings->AddRef(), 2u);  // the processor let go of its reference
  settings->Release();
  EXPECT_FALSE(processor.Process());
  EXPECT_EQ(table->Take(), Log{});
}

TEST_F(ProcessorTest, RowsAreAppendedInsideOneNotificationBracket) {
  rec.GrowAll(250);
  ASSERT_TRUE(Start(1.0));
  // Take empties the log, so calls made during the setup do not show up in the sequence compared
  // below.
  table->Take();
  EXPECT_TRUE(processor.Process());
  Log expected{"Suspend"};
  // Two full windows of eight columns are 16 appends; the 50 samples left over add none. Both rows
  // share one bracket.
  for (int i = 0; i < 16; ++i) expected.push_back("Append");
  expected.push_back("Resume");
  expected.push_back("Send");
  EXPECT_EQ(table->Take(), expected);
}

TEST_F(ProcessorTest, ResetWithoutARequiredChannelAppendsNothing) {
  rec.GrowAll(300);
  for (int missing : {kFlow, kO2, kCO2}) {
    SCOPED_TRACE(missing);
    processor.SetSettings(Settings(), channelUnit);
    processor.SetTable(table.Get());
    ComPtr<IEnumFloatEx> e[3] = {rec.Enum(kFlow), rec.Enum(kO2), rec.Enum(kCO2)};
    // The channel constant doubles as the index into e, so kFlow, kO2 and kCO2 have to be 0, 1 and
    // 2 in the order of the array.
    e[missing].Reset();
    EXPECT_FALSE(processor.Reset(0, interval, 1.0, e[0].Get(), e[1].Get(), e[2].Get(), rec.Enum(kTemperature).Get()));
    EXPECT_EQ(processor.Buffers().Count(), 0u);
    table->Take();
    // Settings and table are in place, so Process answers true and runs an empty bracket, whereas
    // a refusal for want of settings or columns logs nothing.
    EXPECT_TRUE(processor.Process());
    EXPECT_EQ(table->Take(), (Log{"Suspend", "Resume", "Send"}));
    EXPECT_EQ(table->Rows(), 0);
  }
}

// Online road: 300-sample blocks into 1000-sample windows, then the stop.
TEST_F(ProcessorTest, EndRunLetsGoOfTheBuffersAndTheTable) {
  const ULONG recordingRefs = rec.References();
  ASSERT_TRUE(Start(10));
  std::vector<int> rowsAfter;
  for (int block = 1; block <= 10; ++block) {
    rec.GrowAll(300);
    processor.Process();
    rowsAfter.push_back(table->Rows());
  }
  // The total passes 1000 in block 4 (1200) and 2000 in block 7 (2100), and reaches 3000 exactly
  // in block 10.
  EXPECT_EQ(rowsAfter, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3}));

  // The stop: what the enumerators still hold, then the end of the run.
  rec.GrowAll(999);
  EXPECT_TRUE(processor.Process());
  EXPECT_EQ(table->Rows(), 3);
  EXPECT_EQ(processor.WindowCount(), 999);
  processor.EndRun();
  EXPECT_EQ(processor.Buffers().Count(), 0u);
  EXPECT_EQ(processor.Buffers().Held(), 0);
  EXPECT_EQ(processor.Buffers().Position(), 0);
  EXPECT_FALSE(processor.Buffers().Aligned());
  // With the table released too, the Process below answers false and logs nothing, even though one
  // more sample would have completed the window of 999.
  EXPECT_EQ(table->References(), 1u);
  EXPECT_EQ(rec.References(), recordingRefs);
  rec.GrowAll(1);
  table->Take();
  EXPECT_FALSE(processor.Process());
  EXPECT_EQ(table->Take(), Log{});
  EXPECT_EQ(table->Rows(), 3);

  // A new run drops the old window.
  ASSERT_TRUE(Start(10));
  // New enumerators read from position 0 again, so keeping the 999 samples would count them twice.
  // Four new rows join the three already in the table.
  EXPECT_EQ(processor.WindowCount(), 0);
  EXPECT_TRUE(processor.Process());
  EXPECT_EQ(table->Rows(), 7);  // 4000 samples from position 0
}

TEST_F(ProcessorTest, DestructionReleasesWhatItHolds) {
  const ULONG recordingRefs = rec.References();
  rec.GrowAll(150);
  {
    Oxavent::COxaventProcessor p;
    p.SetSettings(Settings(), channelUnit);
    p.SetTable(table.Get());
    Record().channels.temperatureChannel = kTemperature;
    ASSERT_TRUE(p.Reset(0, interval, 1.0, rec.Enum(kFlow).Get(), rec.Enum(kO2).Get(), rec.Enum(kCO2).Get(),
                        rec.Enum(kTemperature).Get()));
    p.Process();
    // The enumerators from Enum are temporaries that end with the Reset statement, so the four
    // extra references are the processor's own, one per channel.
    EXPECT_EQ(rec.References(), recordingRefs + 4);
    EXPECT_EQ(table->References(), 2u);
  }
  EXPECT_EQ(rec.References(), recordingRefs);
  EXPECT_EQ(table->References(), 1u);
  EXPECT_EQ(settings->AddRef(), 2u);
  settings->Release();
}

}  // namespace
