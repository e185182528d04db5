/*
 * Checks a recording through the calls its readers use: samples are appended per block and
 * channel, then read back through enumerators, single-value lookups and count queries. Every
 * fixture test starts from the same two blocks, one filled and one empty and growing, so a test
 * states just what it adds. The helpers open an enumerator, read from it and ask its position,
 * checking the result code on the way. Out values are mostly preset to something the call should
 * not leave behind, which shows that a failing call writes them too.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "host/services/ComPtr.h"
#include "host/services/HostString.h"
#include "host/services/Recording.h"

using host::ComPtr;
using host::Recording;

namespace {

constexpr DWORD kFlags = kRecordDataFlags;

// Two channels; block 0 holds 10 samples per channel (values 0..9 and 100..109),
// block 1 is growing and starts empty.
class RecordingTest : public ::testing::Test {
 protected:
  // The values name their own origin: 106 can come only from channel 1 at offset 6. The two blocks
  // have different intervals, 0.01 and 0.02, so an answer taken from the wrong block shows up.
  void SetUp() override {
    rec = ComPtr<Recording>::Adopt(Recording::Create());
    rec->AddChannel(L"Flow", L"L/s");
    rec->AddChannel(L"O2", L"%");
    rec->AddBlock(0.01);
    for (int i = 0; i < 10; ++i) {
      rec->AppendSamples(0, 0, {float(i)});
      rec->AppendSamples(0, 1, {float(100 + i)});
    }
    rec->AddBlock(0.02);
  }

  // A failed open is recorded but does not end the test, because an ASSERT cannot be used in a
  // function that returns a value. With the default end the range stays open and follows the block
  // as it grows.
  ComPtr<IEnumFloatEx> Enum(int channel, RecordPosition start, int end = INT_MAX) {
    ComPtr<IEnumFloatEx> e;
    EXPECT_EQ(rec->CreateEnumerator(kFlags, channel, start, end, 0, e.Out()), S_OK);
    return e;
  }

  // The buffer has room for n samples and is then cut to the count Next reports. That count starts
  // at -1, so a Next that does not write it makes the resize throw instead of passing for an empty
  // read.
  static std::vector<float> Read(IEnumFloatEx* e, int n, HRESULT expect = S_OK) {
    std::vector<float> v(std::size_t(n > 0 ? n : 0));
    int got = -1;
    EXPECT_EQ(e->Next(n, v.data(), &got), expect);
    v.resize(std::size_t(got));
    return v;
  }

  static int Position(IEnumFloatEx* e) {
    int p = -1;
    EXPECT_EQ(e->GetPosition(&p), S_OK);
    return p;
  }

  ComPtr<Recording> rec;
};

}  // namespace

TEST_F(RecordingTest, PositionIsTheAbsoluteSampleIndex) {
  // The range [3, 7) holds four samples. Two are read first, so the later request for ten finds
  // two left, and the one after that finds none.
  auto e = Enum(0, {3, 0}, 7);
  EXPECT_EQ(Position(e.Get()), 3);
  EXPECT_EQ(Read(e.Get(), 2), (std::vector<float>{3, 4}));
  EXPECT_EQ(Position(e.Get()), 5);
  EXPECT_EQ(Read(e.Get(), 10), (std::vector<float>{5, 6}));  // fewer than asked: still S_OK
  EXPECT_EQ(Read(e.Get(), 10, S_FALSE), std::vector<float>{});
  EXPECT_EQ(e->Reset(), S_OK);
  EXPECT_EQ(Position(e.Get()), 3);  // the start of the range
}

TEST_F(RecordingTest, SkipMovesBothWaysWithinTheRangeAndReportsTheSignedDistance) {
  // Each row gives the position before the skip, the distance asked for, the distance moved and
  // the position after. In {5, -10, -3, 2} the move stops at the range start: 2 - 5 = -3. The
  // INT_MIN row matters because its negation does not fit in an int.
  struct Case {
    int from, n, moved, to;
  };
  // Range [2, 8) over 10 samples.
  const Case cases[] = {
      {2, 3, 3, 5}, {5, -2, -2, 3}, {5, -10, -3, 2}, {5, 100, 3, 8}, {8, 1, 0, 8}, {2, 0, 0, 2}, {7, INT_MIN, -5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " by " << c.n);
    auto e = Enum(0, {2, 0}, 8);
    int s = 0;
    // The enumerator opens at 2, so skipping from - 2 puts it at the absolute position the row
    // names. For from = 8 that is a skip of 6, right to the end of the range.
    e->Skip(c.from - 2, &s);
    int skipped = 99;
    // S_OK means the full distance was covered, so a skip of 0 succeeds even though nothing moves.
    EXPECT_EQ(e->Skip(c.n, &skipped), c.moved == c.n ? S_OK : S_FALSE);
    EXPECT_EQ(skipped, c.moved);
    EXPECT_EQ(Position(e.Get()), c.to);
  }
}

TEST_F(RecordingTest, NextWithNothingAvailableGivesZeroAndSFalse) {
  auto e = Enum(0, {0, 1});  // the empty growing block
  float v = -1;
  int got = -1;
  EXPECT_EQ(e->Next(4, &v, &got), S_FALSE);
  EXPECT_EQ(got, 0);
  // The buffer is left untouched when no sample is delivered.
  EXPECT_EQ(v, -1);
  // A negative count is an error, not an empty read, yet the count is still set to 0.
  EXPECT_EQ(e->Next(-1, &v, &got), E_INVALIDARG);
  EXPECT_EQ(got, 0);
}

TEST_F(RecordingTest, EndIntMaxFollowsAGrowingBlockAndAnExplicitEndDoesNot) {
  // Both are opened while the block is empty. The end of 3 lies beyond the present length and is
  // accepted, so an end is not checked against the samples that exist at that moment.
  auto open = Enum(0, {0, 1});
  auto bounded = Enum(0, {0, 1}, 3);
  rec->AppendSamples(1, 0, {1, 2});
  EXPECT_EQ(Read(open.Get(), 64), (std::vector<float>{1, 2}));
  // The open enumerator stands at 2 and goes on with the new samples. The bounded one has not read
  // yet, so its first read gives samples 0 to 2 of the five.
  rec->AppendSamples(1, 0, {3, 4, 5});
  EXPECT_EQ(Read(open.Get(), 64), (std::vector<float>{3, 4, 5}));
  EXPECT_EQ(Read(bounded.Get(), 64), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(Read(bounded.Get(), 64, S_FALSE), std::vector<float>{});
  int skipped = 0;
  open->Skip(10, &skipped);  // nothing more yet
  EXPECT_EQ(skipped, 0);
}

TEST_F(RecordingTest, ChannelsOfAGrowingBlockGrowUnevenly) {
  auto flow = Enum(0, {0, 1});
  auto o2 = Enum(1, {0, 1});
  rec->AppendSamples(1, 0, {1, 2, 3, 4});
  rec->AppendSamples(1, 1, {9});
  EXPECT_EQ(Read(flow.Get(), 64).size(), 4u);
  EXPECT_EQ(Read(o2.Get(), 64).size(), 1u);
  // The block count is that of the longest channel, so a reader must not take it as the length of
  // each channel: here it is 4 while channel 1 has a single sample.
  int n = 0;
  rec->GetBlockSampleCount(kFlags, 1, &n);
  EXPECT_EQ(n, 4);  // the longest channel
  EXPECT_EQ(rec->ChannelLength(1, 1), 1);
}

TEST_F(RecordingTest, BlockAliasNamesTheLastBlockEverywhere) {
  // Channel 0 of the last block stays empty, so the count of 2 below comes from channel 1 alone
  // and HasChannelData answers false for channel 0.
  rec->AppendSamples(1, 1, {7, 8});
  rec->SetChannelUnits(1, 1, L"%O2");
  int n = 0;
  EXPECT_EQ(rec->GetBlockSampleCount(kFlags, kLastRecordBlock, &n), S_OK);
  EXPECT_EQ(n, 2);
  double dt = 0;
  EXPECT_EQ(rec->GetBlockSampleInterval(0, kLastRecordBlock, &dt), S_OK);
  EXPECT_EQ(dt, 0.02);
  ComPtr<IWYKString> units;
  EXPECT_EQ(rec->GetChannelUnits(kFlags, kLastRecordBlock, 1, units.Out()), S_OK);
  EXPECT_EQ(host::StringText(units.Get()), L"%O2");
  // Units belong to a block: changing them in block 1 leaves block 0 with those given when the
  // channel was added.
  EXPECT_EQ(rec->GetChannelUnits(kFlags, 0, 1, units.Out()), S_OK);
  EXPECT_EQ(host::StringText(units.Get()), L"%");
  auto e = Enum(1, {0, kLastRecordBlock});
  EXPECT_EQ(Read(e.Get(), 8), (std::vector<float>{7, 8}));
  float v = 0;
  EXPECT_EQ(rec->GetValue(0, {1, kLastRecordBlock}, 1, nullptr, &v), S_OK);
  EXPECT_EQ(v, 8);
  SHORT has = 0;
  EXPECT_EQ(rec->HasChannelData(0, kLastRecordBlock, 0, &has), S_OK);
  EXPECT_EQ(has, VARIANT_FALSE);
  int last = -1;
  EXPECT_EQ(rec->GetLastBlock(0, &last), S_OK);
  EXPECT_EQ(last, 1);
}

TEST_F(RecordingTest, RecordingBlockAndChannelIntervals) {
  // A channel's own interval takes precedence over its block's, and the block's other channel
  // keeps 0.01.
  rec->SetChannelSampleInterval(0, 1, 0.5);
  double dt = 0;
  EXPECT_EQ(rec->GetChannelSampleInterval(kFlags, 0, 1, &dt), S_OK);
  EXPECT_EQ(dt, 0.5);
  EXPECT_EQ(rec->GetChannelSampleInterval(kFlags, 0, 0, &dt), S_OK);
  EXPECT_EQ(dt, 0.01);
  int current = -1;
  rec->GetCurrentBlock(&current);
  EXPECT_EQ(current, 1);
  // The recording block need not be the last one. After this call kRecordingBlock means block 0,
  // shown by the interval 0.01 where the last block would give 0.02.
  ASSERT_EQ(rec->SetRecordingBlock(0), S_OK);
  rec->GetCurrentBlock(&current);
  EXPECT_EQ(current, 0);
  EXPECT_EQ(rec->GetChannelSampleInterval(kFlags, kRecordingBlock, 0, &dt), S_OK);
  EXPECT_EQ(dt, 0.01);
}

TEST_F(RecordingTest, BadArgumentsAreRefused) {
  ComPtr<IEnumFloatEx> e;
  // In turn: a channel past the last, a block past the last, a negative offset, and a start of 5
  // behind an end of 4.
  EXPECT_EQ(rec->CreateEnumerator(kFlags, 2, {0, 0}, INT_MAX, 0, e.Out()), E_INVALIDARG);
  EXPECT_EQ(rec->CreateEnumerator(kFlags, 0, {0, 2}, INT_MAX, 0, e.Out()), E_INVALIDARG);
  EXPECT_EQ(rec->CreateEnumerator(kFlags, 0, {-1, 0}, INT_MAX, 0, e.Out()), E_INVALIDARG);
  EXPECT_EQ(rec->CreateEnumerator(kFlags, 0, {5, 0}, 4, 0, e.Out()), E_INVALIDARG);
  EXPECT_FALSE(e);
  float v = 1;
  // Offset 10 is one past the last sample. The value is preset to 1 to show that the refused call
  // clears it.
  EXPECT_EQ(rec->GetValue(0, {10, 0}, 0, nullptr, &v), E_INVALIDARG);
  EXPECT_EQ(v, 0);
  ComPtr<IWYKString> t;
  EXPECT_EQ(rec->GetChannelTitle(0xC0000000, -1, 0xC0000000, t.Out()), E_INVALIDARG);
  EXPECT_FALSE(t);
  EXPECT_EQ(rec->AppendSamples(3, 0, {1}), E_INVALIDARG);

  auto empty = ComPtr<Recording>::Adopt(Recording::Create());
  int last = 0;
  // Having no last block is reported as S_FALSE with -1, whereas asking for data of the last block
  // in an empty recording is an error.
  EXPECT_EQ(empty->GetLastBlock(0, &last), S_FALSE);
  EXPECT_EQ(last, -1);
  int n = 5;
  EXPECT_EQ(empty->GetBlockSampleCount(0, kLastRecordBlock, &n), E_INVALIDARG);
  EXPECT_EQ(n, 0);
}

TEST_F(RecordingTest, ValuesTitlesCountsAndClones) {
  // The second number is added before the first multiplies: (3 + 1) * 2 = 8, where the other order
  // would give 7.
  const ValueScale scale{2.0, 1.0};
  double d = 0;
  EXPECT_EQ(rec->GetValueAsDouble(0, {3, 0}, 0, &scale, &d), S_OK);
  EXPECT_EQ(d, 8.0);
  ComPtr<IWYKString> title;
  ASSERT_EQ(rec->GetChannelTitle(0xC0000000, 1, 0xC0000000, title.Out()), S_OK);
  EXPECT_EQ(host::StringText(title.Get()), L"O2");
  int count = 0;
  rec->GetChannelCount(0, &count);
  EXPECT_EQ(count, 2);
  rec->GetBlockCount(0, &count);
  EXPECT_EQ(count, 2);
  RecordPosition end{};
  EXPECT_EQ(rec->GetDataEnd(0, &end), S_OK);
  // The end of the data is in the last block even when that block is empty, hence offset 0 of
  // block 1.
  EXPECT_EQ(end.offset, 0);
  EXPECT_EQ(end.block, 1);

  auto e = Enum(1, {4, 0}, 9);
  Read(e.Get(), 2);
  ComPtr<IEnumFloatEx> copy;
  // The clone takes over the position 6 and the range end 9, so it reads 106 to 108. From then on
  // the two move independently, and the original stays at 6.
  ASSERT_EQ(e->Clone(copy.Out()), S_OK);
  EXPECT_EQ(Position(copy.Get()), 6);
  EXPECT_EQ(Read(copy.Get(), 10), (std::vector<float>{106, 107, 108}));
  EXPECT_EQ(Position(e.Get()), 6);
  EnumFloatInfo info{};
  EXPECT_EQ(e->GetInfo(&info), S_OK);
  EXPECT_EQ(info.numerator, 1);
  EXPECT_EQ(info.denominator, 1);

  ComPtr<ITarvikRecording> tr;
  ASSERT_EQ(rec->QueryInterface(IID_PPV_ARGS(tr.Out())), S_OK);
  ComPtr<IRecordData> rd;
  ASSERT_EQ(tr->QueryInterface(IID_PPV_ARGS(rd.Out())), S_OK);
  // Going through the other interface and back must arrive at the same IRecordData pointer.
  EXPECT_EQ(rd.Get(), static_cast<IRecordData*>(rec.Get()));
}

TEST_F(RecordingTest, AnEnumeratorKeepsItsRecordingAlive) {
  auto e = Enum(0, {0, 0});
  // This gives up the fixture's reference, so the read below works only if the enumerator holds
  // one of its own.
  rec.Reset();
  EXPECT_EQ(Read(e.Get(), 3), (std::vector<float>{0, 1, 2}));
}
