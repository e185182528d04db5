/*
 * Runs a SamplingDriver on a real recording with sinks that log each call, and checks the order of
 * the calls, the samples stored and the moments chunks come due. A start asks the sinks for
 * consent, opens a new last block and announces the run; each chunk is then stored and reported
 * through NewData. Tests push chunks by hand, by naming a time, or through the virtual clock. Both
 * sinks write into one log, so the log shows how their calls interleave.
 */
#include "host/services/SamplingDriver.h"
#include "platform/win32/testhooks/clock_hooks.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "host/services/ComPtr.h"
#include "host/services/HostString.h"

namespace {

using host::ComPtr;

// A sink that notes every call; it may refuse the start, and it may read the
// block being recorded through an enumerator opened at the start.
class LogSink final : public IOnlineDataSink {
 public:
  LogSink(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}

  // No interface is handed out, so the sink can be used only through the IOnlineDataSink pointer
  // it was added with.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The count is kept for tests to read and does not control lifetime: the sinks are members of
  // the fixture, so reaching zero deletes nothing.
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }

  // A refusal travels in the answer and the text, while the call itself still returns S_OK. When
  // the sink agrees it writes neither, so the caller must have preset both.
  HRESULT STDMETHODCALLTYPE CheckStart(IWYKString** refusal, VARIANT_BOOL* answer) override {
    Note("CheckStart");
    if (!refuseWith.empty()) {
      *refusal = host::NewHostString(refuseWith);
      *answer = VARIANT_FALSE;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE BeforeStartSampling(ULONG) override { return Note("Before"); }
  // The new block must already exist here, because the reader is opened on whatever block is last.
  // Its open end lets one enumerator serve the whole run, though the block is still empty.
  HRESULT STDMETHODCALLTYPE StartSampling(ULONG, void*, double, SamplingStartRecord, void*, int, SHORT) override {
    if (data) {
      int block = -1;
      data->GetLastBlock(0, &block);
      data->CreateEnumerator(kRecordDataFlags, 0, RecordPosition{0, block}, INT_MAX, 0, reader.Out());
    }
    return Note("Start");
  }
  HRESULT STDMETHODCALLTYPE NewData(int n) override {
    if (reader) {
      // Five samples more than announced are asked for, so any that became readable too early
      // would end up in the read list and spoil the comparison.
      std::vector<float> got(std::size_t(n) + 5);
      int count = 0;
      reader->Next(n + 5, got.data(), &count);
      read.insert(read.end(), got.begin(), got.begin() + count);
    }
    return Note("NewData " + std::to_string(n));
  }
  HRESULT STDMETHODCALLTYPE StopSampling(ULONG, int*) override { return Note("Stop"); }
  HRESULT STDMETHODCALLTYPE AfterStopSampling(SHORT) override { return Note("After"); }
  HRESULT STDMETHODCALLTYPE SamplingNotice(ULONG, void*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SinkReserved1() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SinkReserved2() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSinkContext(void*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetSinkFlags(int*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetSinkLevel(ULONG, ULONG, ULONG, int*) override { return S_OK; }

  int refs = 0;
  std::wstring refuseWith;
  // Borrowed without a reference. While it is null the sink logs its calls and reads nothing.
  IRecordData* data = nullptr;
  ComPtr<IEnumFloatEx> reader;
  std::vector<float> read;

 private:
  HRESULT Note(const std::string& what) {
    log_.push_back(name_ + " " + what);
    return S_OK;
  }
  std::vector<std::string>& log_;
  std::string name_;
};

class SamplingDriverTest : public testing::Test {
 protected:
  // The earlier block makes the first run record into block 1, and its three samples let a test
  // see that a run leaves older data alone.
  SamplingDriverTest()
      : rec(ComPtr<host::Recording>::Adopt(host::Recording::Create())),
        sinks(ComPtr<host::DataObservers>::Adopt(host::DataObservers::Create())),
        a(log, "a"),
        b(log, "b") {
    rec->AddChannel(L"Flow", L"L/s");
    rec->AddChannel(L"O2", L"%O2");
    rec->AddBlock(0.01);  // an earlier block
    rec->AppendSamples(0, 0, {1, 2, 3});
  }
  // The sink list must let go of the sinks while they still exist. Removing one that is not in the
  // list merely returns an error. The test that adds a sink twice removes it once itself, and this
  // removes the other entry.
  ~SamplingDriverTest() override {
    sinks->RemoveSink(&a);
    sinks->RemoveSink(&b);
  }

  // Declared before the sinks because they keep a reference to it: members are destroyed in
  // reverse order, so the log outlives them.
  std::vector<std::string> log;
  ComPtr<host::Recording> rec;
  ComPtr<host::DataObservers> sinks;
  LogSink a;
  LogSink b;
};

TEST_F(SamplingDriverTest, ARunCallsEverySinkInOrderAndRecordsANewLastBlock) {
  sinks->AddSink(&a);
  sinks->AddSink(&b);
  host::SamplingDriver driver(rec.Get(), sinks.Get());
  driver.SetChunkSize(300);
  driver.SetSampleInterval(0.01);  // a chunk every 3 s
  // The value tells where a sample belongs: 10899 is channel 1, position 899, the last of 900.
  driver.SetSignal([](int channel, int position) { return float(channel * 10000 + position); });
  // The start time is in milliseconds. A chunk of 300 samples at 0.01 s takes 3000 ms, so the
  // first is due at 4000, and 3999 must still deliver nothing.
  ASSERT_TRUE(driver.Start(1000));
  EXPECT_EQ(driver.Block(), 1);
  int block = -1;
  rec->GetLastBlock(0, &block);
  EXPECT_EQ(block, 1);
  rec->GetCurrentBlock(&block);
  EXPECT_EQ(block, 1);
  double dt = 0;
  rec->GetChannelSampleInterval(kRecordDataFlags, kRecordingBlock, 0, &dt);
  EXPECT_EQ(dt, 0.01);

  driver.AdvanceTo(3999);
  EXPECT_EQ(driver.ChunksDelivered(), 0);
  driver.AdvanceTo(4000);
  EXPECT_EQ(driver.ChunksDelivered(), 1);
  // One large step catches up on each chunk that came due, here those of 7000 and 10000, which
  // leaves 13000 as the next.
  driver.AdvanceTo(10000);
  EXPECT_EQ(driver.ChunksDelivered(), 3);
  EXPECT_EQ(rec->ChannelLength(1, 0), 900);
  EXPECT_EQ((*rec->Samples(1, 1))[899], 10899.0f);
  std::uint64_t due = 0;
  ASSERT_TRUE(driver.NextDue(due));
  EXPECT_EQ(due, 13000u);
  driver.Stop();
  EXPECT_FALSE(driver.NextDue(due));
  EXPECT_EQ(rec->ChannelLength(0, 0), 3);  // the earlier block is untouched

  // Each stage reaches both sinks before the next stage begins, and chunks that are caught up are
  // still announced one by one.
  const std::vector<std::string> expected = {
      "a CheckStart",  "b CheckStart",  "a Before",      "b Before", "a Start",  "b Start",
      "a NewData 300", "b NewData 300", "a NewData 300", "b NewData 300", "a NewData 300", "b NewData 300",
      "a Stop",        "b Stop",        "a After",       "b After"};
  EXPECT_EQ(log, expected);
}

TEST_F(SamplingDriverTest, ARefusalStopsTheRunAndItsTextIsKept) {
  sinks->AddSink(&a);
  sinks->AddSink(&b);
  a.refuseWith = L"Not now.\n";
  host::SamplingDriver driver(rec.Get(), sinks.Get());
  // The first refusal ends the round: the second sink is not asked, nobody hears of a start, and
  // no block is added.
  EXPECT_FALSE(driver.Start());
  EXPECT_EQ(driver.RefusalText(), L"Not now.\n");
  EXPECT_FALSE(driver.IsSampling());
  EXPECT_EQ(rec->BlockCount(), 1);
  EXPECT_EQ(log, std::vector<std::string>({"a CheckStart"}));
  // Passing time has no effect while no run is active.
  driver.AdvanceTo(100000);
  EXPECT_EQ(log.size(), 1u);

  a.refuseWith.clear();
  // A refusal does not stick: the next start asks again, and success clears the old text.
  EXPECT_TRUE(driver.Start());
  EXPECT_EQ(driver.RefusalText(), L"");
}

TEST_F(SamplingDriverTest, EnumeratorsOpenedToTheEndSeeLaterSamplesAndALimitedRunStopsItself) {
  a.data = static_cast<IRecordData*>(rec.Get());
  sinks->AddSink(&a);
  host::SamplingDriver driver(rec.Get(), sinks.Get());
  driver.SetChunkSize(4);
  // Ten samples in chunks of four come as 4, 4 and 2, so the last chunk is shortened to fit the
  // run length.
  driver.SetRunLength(10);
  driver.SetSignal([](int, int position) { return float(position); });
  ASSERT_TRUE(driver.Start());
  // The count of five bounds the loop, so a driver that fails to stop itself fails the test
  // instead of hanging it.
  for (int i = 0; i < 5 && driver.IsSampling(); ++i) driver.DeliverChunk();
  EXPECT_FALSE(driver.IsSampling());
  EXPECT_EQ(driver.SamplesRecorded(), 10);
  EXPECT_EQ(a.read, std::vector<float>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  const std::vector<std::string> expected = {"a CheckStart", "a Before",  "a Start", "a NewData 4",
                                             "a NewData 4",  "a NewData 2", "a Stop",  "a After"};
  EXPECT_EQ(log, expected);
  a.reader.Reset();
}

// Samples handed over are shown a chunk at a time in the very storage they
// came in; what is not shown yet cannot be read, and a run stopped early
// drops the rest.
TEST_F(SamplingDriverTest, HandedOverSamplesAreShownAChunkAtATimeWithoutACopy) {
  a.data = static_cast<IRecordData*>(rec.Get());
  sinks->AddSink(&a);
  host::SamplingDriver driver(rec.Get(), sinks.Get());
  driver.SetChunkSize(4);
  std::vector<std::vector<float>> columns{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}};
  // Taken before the move. Moving the outer vector keeps the buffers of the inner ones, so the
  // same address in the recording later proves that nothing was copied.
  const float* storage = columns[0].data();
  driver.SetSamples(std::move(columns));
  ASSERT_TRUE(driver.Start());
  // The block already holds ten samples per channel but shows none, so its length is 0 and even
  // offset 0 is refused.
  EXPECT_EQ(rec->ChannelLength(1, 0), 0);
  float value = 0;
  EXPECT_EQ(rec->GetValue(0, RecordPosition{0, 1}, 0, nullptr, &value), E_INVALIDARG);
  // While samples are held back, appending is refused, since a new sample would have to go behind
  // ones not yet shown.
  EXPECT_EQ(rec->AppendSamples(1, 0, {1.0f}), E_UNEXPECTED);
  driver.DeliverChunk();
  EXPECT_EQ(rec->ChannelLength(1, 1), 4);
  EXPECT_EQ(rec->Samples(1, 0)->data(), storage);
  EXPECT_EQ(rec->GetValue(0, RecordPosition{3, 1}, 1, nullptr, &value), S_OK);
  EXPECT_EQ(value, 13.0f);
  // Position 4 is in the storage but belongs to the next chunk, so it must be refused like a
  // position past the end.
  EXPECT_EQ(rec->GetValue(0, RecordPosition{4, 1}, 1, nullptr, &value), E_INVALIDARG);
  while (driver.IsSampling()) driver.DeliverChunk();  // stops at the samples' end
  EXPECT_EQ(a.read, std::vector<float>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Cuts off the three calls that open the run and the two that close it, leaving the chunks.
  EXPECT_EQ(std::vector<std::string>(log.begin() + 3, log.end() - 2),
            std::vector<std::string>({"a NewData 4", "a NewData 4", "a NewData 2"}));
  a.reader.Reset();

  // The early stop after one chunk cuts each channel from ten samples to the four shown. The block
  // is then an ordinary one again, and an append makes it five.
  driver.SetSamples({std::vector<float>(10, 1.0f), std::vector<float>(10, 2.0f)});
  ASSERT_TRUE(driver.Start());
  driver.DeliverChunk();
  driver.Stop();
  EXPECT_EQ(rec->ChannelLength(2, 0), 4);
  EXPECT_EQ(rec->Samples(2, 1)->size(), 4u);
  EXPECT_EQ(rec->AppendSamples(2, 0, {3.0f}), S_OK);
  EXPECT_EQ(rec->ChannelLength(2, 0), 5);
}

TEST_F(SamplingDriverTest, SinkListHoldsReferencesAndRemovesTheFirstOccurrence) {
  sinks->AddSink(&a);
  // A sink may be in the list twice, and each entry holds its own reference. Removing it once must
  // drop one entry and one reference, not both.
  sinks->AddSink(&a);
  EXPECT_EQ(a.refs, 2);
  EXPECT_EQ(sinks->AddSink(nullptr), E_INVALIDARG);
  int count = 0;
  sinks->GetSinkCount(&count);
  EXPECT_EQ(count, 2);
  IOnlineDataSink* got = nullptr;
  // Index 2 is one past the last entry, and the refused call also leaves a null pointer.
  EXPECT_EQ(sinks->GetSink(2, &got), E_INVALIDARG);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(sinks->RemoveSink(&a), S_OK);
  EXPECT_EQ(sinks->RemoveSink(&b), E_FAIL);
  EXPECT_EQ(a.refs, 1);
}

}  // namespace

TEST_F(SamplingDriverTest, TheVirtualClockDeliversTheChunksAsItAdvances) {
  sinks->AddSink(&a);
  host::SamplingDriver driver(rec.Get(), sinks.Get());
  driver.SetChunkSize(300);
  driver.SetSampleInterval(0.01);  // a chunk every 3 s of clock time
  driver.SetRunLength(1000);       // stops itself inside the fourth chunk
  // Moves the clock first, so that chunk times must be counted from the start of the run and not
  // from the clock's zero.
  win32::testhooks::AdvanceClock(500);
  ASSERT_TRUE(driver.Start());  // at the clock's 500 ms
  win32::testhooks::AdvanceClock(2999);
  EXPECT_EQ(driver.ChunksDelivered(), 0);
  win32::testhooks::AdvanceClock(1);
  EXPECT_EQ(driver.ChunksDelivered(), 1);
  // There is time for six more chunks, but the run length allows 300 + 300 + 300 + 100 samples, so
  // the fourth chunk is the last.
  win32::testhooks::AdvanceClock(20000);
  EXPECT_EQ(driver.ChunksDelivered(), 4);
  EXPECT_EQ(driver.SamplesRecorded(), 1000);
  EXPECT_FALSE(driver.IsSampling());
  win32::testhooks::AdvanceClock(10000);  // no longer a clock client
  EXPECT_EQ(driver.ChunksDelivered(), 4);
  EXPECT_EQ(log.back(), "a After");
}
