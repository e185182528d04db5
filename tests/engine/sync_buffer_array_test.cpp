/*
 * Checks the array that reads several enumerators in step, in blocks of 64 samples. Add takes an
 * enumerator and Fill first brings all of them to a common position, then reads until the slowest
 * channel has no more; the caller uses the held samples and reports them with SetConsumed, which
 * lets Fill start the next block. Position is the common position just behind the held samples,
 * which ties each index to a place in the recording.
 */
#include <gtest/gtest.h>

#include "engine/SyncBufferArray.h"
#include "tests/engine/GasRecording.h"

namespace {

using proctest::GasRecording;
using proctest::kCO2;
using proctest::kFlow;
using proctest::kO2;
using proctest::SignalAt;
using Buffers = SyncBufferArray<float, IEnumFloatEx, 64>;

// Buffer b is checked against kChannels[b], so the tests have to add their enumerators in this
// order.
const int kChannels[] = {kFlow, kO2, kCO2};

int PositionOf(IEnumFloatEx* e) {
  int p = -1;
  e->GetPosition(&p);
  return p;
}

// Every held sample i of buffer b is the sample at position - held + i.
void ExpectInStep(const Buffers& buffers) {
  // At position 200 with 8 held, index 0 is sample 192.
  const int first = buffers.Position() - buffers.Held();
  for (unsigned b = 0; b < buffers.Count(); ++b)
    for (int i = 0; i < buffers.Held(); ++i)
      ASSERT_EQ(buffers.Samples(b)[i], SignalAt(kChannels[b], first + i)) << "buffer " << b << " index " << i;
}

TEST(SyncBufferArray, WithoutBuffersNothingIsRead) {
  Buffers buffers;
  EXPECT_FALSE(buffers.Fill());
  EXPECT_EQ(buffers.Held(), 0);
}

TEST(SyncBufferArray, ReadsSixtyFourAtATimeAndStartsOverWhenFull) {
  GasRecording rec;
  rec.GrowAll(200);
  Buffers buffers;
  for (int c : kChannels) buffers.Add(rec.Enum(c).Get());
  EXPECT_TRUE(buffers.Aligned());

  struct Step {
    bool grew;
    int held, position;
  };
  // 200 samples are three blocks of 64 and a rest of 8. The fifth Fill finds nothing new, answers
  // false and leaves the held samples and the position as they were.
  const Step steps[] = {{true, 64, 64}, {true, 64, 128}, {true, 64, 192}, {true, 8, 200}, {false, 8, 200}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.position);
    EXPECT_EQ(buffers.Fill(), s.grew);
    EXPECT_EQ(buffers.Held(), s.held);
    EXPECT_EQ(buffers.Position(), s.position);
    ExpectInStep(buffers);
    buffers.SetConsumed(buffers.Held());
  }
  // A partly filled buffer goes on at its cursor as the block grows.
  rec.GrowAll(10);
  EXPECT_TRUE(buffers.Fill());
  // The block still starts at sample 192: the 8 samples already consumed stay in it and the 10 new
  // ones follow, 8 + 10 = 18.
  EXPECT_EQ(buffers.Held(), 18);
  EXPECT_EQ(buffers.Position(), 210);
  ExpectInStep(buffers);
}

TEST(SyncBufferArray, HoldsOnlyWhatEveryChannelHasAndKeepsTheSurplus) {
  GasRecording rec;
  rec.Grow(kFlow, 100);
  rec.Grow(kO2, 30);
  rec.Grow(kCO2, 50);
  Buffers buffers;
  for (int c : kChannels) buffers.Add(rec.Enum(c).Get());

  EXPECT_TRUE(buffers.Fill());
  // Flow could fill the block with 64 and %CO2 has 50, but %O2 ends at 30, and that limits what is
  // held.
  EXPECT_EQ(buffers.Held(), 30);
  EXPECT_EQ(buffers.Position(), 30);
  ExpectInStep(buffers);
  buffers.SetConsumed(30);

  // Nothing new in the slowest channel: nothing more is held.
  EXPECT_FALSE(buffers.Fill());
  EXPECT_EQ(buffers.Held(), 30);

  rec.Grow(kO2, 70);
  EXPECT_TRUE(buffers.Fill());
  EXPECT_EQ(buffers.Held(), 50);  // %CO2 now the slowest
  EXPECT_EQ(buffers.Position(), 50);
  ExpectInStep(buffers);
  buffers.SetConsumed(50);

  rec.Grow(kCO2, 50);
  EXPECT_TRUE(buffers.Fill());
  EXPECT_EQ(buffers.Held(), 64);
  ExpectInStep(buffers);
  buffers.SetConsumed(64);
  // All channels reach 100, so the next block holds samples 64 to 99, which is 36.
  EXPECT_TRUE(buffers.Fill());  // the surplus read earlier is not lost
  EXPECT_EQ(buffers.Position(), 100);
  EXPECT_EQ(buffers.Held(), 36);
  ExpectInStep(buffers);
}

TEST(SyncBufferArray, EnumeratorsApartAreMovedToTheFirstOnesPosition) {
  GasRecording rec;
  rec.GrowAll(300);
  auto flow = rec.Enum(kFlow);
  auto o2 = rec.Enum(kO2);
  auto co2 = rec.Enum(kCO2);
  int skipped = 0;
  flow->Skip(10, &skipped);
  co2->Skip(25, &skipped);
  Buffers buffers;
  buffers.Add(flow.Get());
  buffers.Add(o2.Get());
  EXPECT_FALSE(buffers.Aligned());
  buffers.Add(co2.Get());

  // Flow was added first and stands at 10, so %O2 moves forward from 0 and %CO2 back from 25; one
  // block then ends at 10 + 64 = 74.
  EXPECT_TRUE(buffers.Fill());
  EXPECT_TRUE(buffers.Aligned());
  EXPECT_EQ(buffers.Position(), 74);
  EXPECT_EQ(buffers.Held(), 64);
  ExpectInStep(buffers);
  // The array moves the enumerators it was given, not copies of them, so the test sees the new
  // positions through its own pointers.
  EXPECT_EQ(PositionOf(o2.Get()), 74);
  EXPECT_EQ(PositionOf(co2.Get()), 74);
}

TEST(SyncBufferArray, NothingIsReadWhileThePositionsCannotBeMatched) {
  GasRecording rec;
  rec.Grow(kFlow, 100);
  rec.Grow(kO2, 2);
  rec.Grow(kCO2, 100);
  auto flow = rec.Enum(kFlow);
  int skipped = 0;
  flow->Skip(5, &skipped);
  Buffers buffers;
  buffers.Add(flow.Get());
  for (int c : {kO2, kCO2}) buffers.Add(rec.Enum(c).Get());

  // %O2 can reach only position 2; the array stays apart at the lowest position.
  EXPECT_FALSE(buffers.Fill());
  EXPECT_FALSE(buffers.Aligned());
  EXPECT_EQ(buffers.Position(), 2);
  EXPECT_EQ(buffers.Held(), 0);

  // Once it can, every enumerator meets at that position.
  rec.Grow(kO2, 98);
  EXPECT_TRUE(buffers.Fill());
  EXPECT_TRUE(buffers.Aligned());
  // All meet at 2, flow going back from 5, and one block of 64 ends at 66.
  EXPECT_EQ(buffers.Position(), 66);
  ExpectInStep(buffers);
}

TEST(SyncBufferArray, ALaterEnumeratorJoinsOnlyOnceTheHeldSamplesAreUsed) {
  GasRecording rec;
  rec.GrowAll(200);
  Buffers buffers;
  buffers.Add(rec.Enum(kFlow).Get());
  buffers.Add(rec.Enum(kO2).Get());
  EXPECT_TRUE(buffers.Fill());
  buffers.SetConsumed(10);
  buffers.Add(rec.Enum(kCO2).Get());  // at 0, the others at 64
  EXPECT_FALSE(buffers.Aligned());

  // Aligning now would throw away 54 samples the caller has not used yet, so Fill answers false
  // and changes nothing although the channels have more.
  EXPECT_FALSE(buffers.Fill());  // samples 10..63 are still to be used
  EXPECT_EQ(buffers.Held(), 64);
  EXPECT_EQ(buffers.Consumed(), 10);
  EXPECT_EQ(buffers.Position(), 64);

  buffers.SetConsumed(64);
  // With the block used up, %CO2 is moved from 0 to 64 and all three read up to 128; its first 64
  // samples never appear.
  EXPECT_TRUE(buffers.Fill());
  EXPECT_TRUE(buffers.Aligned());
  EXPECT_EQ(buffers.Position(), 128);
  EXPECT_EQ(buffers.Held(), 64);
  EXPECT_EQ(buffers.Consumed(), 0);
  ExpectInStep(buffers);
}

TEST(SyncBufferArray, EmptyingReleasesEveryEnumerator) {
  GasRecording rec;
  rec.GrowAll(100);
  const ULONG base = rec.References();
  {
    Buffers buffers;
    for (int c : kChannels) buffers.Add(rec.Enum(c).Get());
    EXPECT_EQ(rec.References(), base + 3);
    buffers.Fill();
    buffers.Empty();
    EXPECT_EQ(rec.References(), base);
    EXPECT_EQ(buffers.Count(), 0u);
    EXPECT_EQ(buffers.Position(), 0);
    EXPECT_EQ(buffers.Held(), 0);
    EXPECT_FALSE(buffers.Aligned());
    EXPECT_FALSE(buffers.Fill());
    // An emptied array can be used again; these three references are left for the destructor to
    // release.
    for (int c : kChannels) buffers.Add(rec.Enum(c).Get());
  }
  EXPECT_EQ(rec.References(), base);  // and so does destruction
}

}  // namespace
