// The host's recording while a dialog runs it: runs started and stopped by the
// document, record indices over the blocks, comments at record indices and
// unit conversions set on channels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/services/ComPtr.h"
#include "host/services/HostDocument.h"
#include "host/services/HostString.h"
#include "host/services/UnitConversion.h"
#include "platform/win32/testhooks/clock_hooks.h"

namespace {

using host::ComPtr;

struct RecordingControl : ::testing::Test {
  RecordingControl() : doc(ComPtr<host::HostDocument>::Adopt(host::HostDocument::Create())) {
    rec = &doc->GetRecordingObject();
    rec->AddChannel(L"A", L"V");
    rec->AddChannel(L"B", L"V");
    const int b = rec->AddBlock(0.5);
    for (int c = 0; c < 2; ++c) rec->AppendSamples(b, c, {1, 2, 3});
  }
  // What a reader gets from [from, to) of channel 0 with the key.
  std::vector<float> Read(int from, int to, const UnitsKey* key) {
    ComPtr<IEnumFloatEx> e;
    const RecordIndex a{from, 0}, b{to, 0};
    EXPECT_EQ(rec->CreateChannelEnumerator(0, &a, &b, 0, key, e.Out()), S_OK);
    std::vector<float> v(16);
    int got = 0;
    if (e) e->Next(16, v.data(), &got);
    v.resize(std::size_t(got));
    return v;
  }

  ComPtr<host::HostDocument> doc;
  host::Recording* rec;
};

TEST_F(RecordingControl, RecordingTimeZeroRecordsANewBlockUntilStopped) {
  double interval = 0;
  EXPECT_EQ(rec->GetSampleIntervalOfBlock(kRecordingBlock, &interval), S_OK);
  EXPECT_EQ(interval, 0.5);  // no run set up: the last block's
  host::HostDocument::LiveSource source;
  source.interval = 0.1;
  source.chunk = 1;
  source.signal = [](int channel, int position) { return float(10 * channel + position); };
  doc->SetLiveSource(source);
  EXPECT_EQ(rec->GetSampleIntervalOfBlock(kRecordingBlock, &interval), S_OK);
  EXPECT_EQ(interval, 0.1);  // the run about to start

  ASSERT_EQ(doc->SetRecordingTime(0.0), S_OK);
  EXPECT_EQ(doc->SetRecordingTime(0.0), E_FAIL);  // one run at a time
  int sampling = 0;
  doc->IsSampling(&sampling);
  EXPECT_EQ(sampling, 1);
  win32::testhooks::AdvanceClock(1000);
  EXPECT_EQ(rec->BlockCount(), 2);
  EXPECT_EQ(rec->ChannelLength(1, 1), 10);
  EXPECT_EQ(doc->StopSampling(), S_OK);
  doc->IsSampling(&sampling);
  EXPECT_EQ(sampling, 0);
  win32::testhooks::AdvanceClock(1000);
  EXPECT_EQ(rec->ChannelLength(1, 1), 10);

  // A limited run stops by itself.
  ASSERT_EQ(doc->SetRecordingTime(0.3), S_OK);
  win32::testhooks::AdvanceClock(2000);
  EXPECT_EQ(rec->ChannelLength(2, 0), 3);
  EXPECT_FALSE(doc->Driver()->IsSampling());
}

// Record indices count the blocks' samples one after the other; a block's
// start translates every index inside it.
TEST_F(RecordingControl, RecordIndicesSpanTheBlocks) {
  const int b = rec->AddBlock(0.5);
  for (int c = 0; c < 2; ++c) rec->AppendSamples(b, c, {4, 5});
  struct Case {
    RecordPosition at;
    HRESULT hr;
    int index;
    int blockStart;
  };
  for (const Case& c : {Case{{0, 0}, S_OK, 0, 0}, Case{{2, 0}, S_OK, 2, 0}, Case{{3, 0}, S_OK, 3, 3},
                        Case{{1, 1}, S_OK, 4, 3}, Case{{2, 1}, S_OK, 5, 3}, Case{{3, 1}, E_INVALIDARG, 0, 0},
                        Case{{0, 7}, E_INVALIDARG, 0, 0}}) {
    RecordIndex index{-1, -1};
    EXPECT_EQ(rec->LocatePosition(&c.at, &index), c.hr) << c.at.offset << "," << c.at.block;
    if (FAILED(c.hr)) continue;
    EXPECT_EQ(index.sample, c.index);
    int start = -1;
    EXPECT_EQ(rec->TranslatePosition(index.sample, &start), S_OK);
    EXPECT_EQ(start, c.blockStart) << c.index;
  }
  int start = 0;
  EXPECT_EQ(rec->TranslatePosition(6, &start), E_INVALIDARG);
  const RecordIndex from{1, 0}, across{4, 0};
  ComPtr<IEnumFloatEx> e;
  EXPECT_EQ(rec->CreateChannelEnumerator(0, &from, &across, 0, nullptr, e.Out()), E_INVALIDARG);

  // A comment at an index lands at its block's offset.
  const RecordIndex at{4, 0};
  auto text = ComPtr<IWYKString>::Adopt(host::NewHostString(L"here"));
  EXPECT_EQ(doc->AddComment(1, &at, text.Get(), 0), S_OK);
  const RecordIndex past{9, 0};
  EXPECT_EQ(doc->AddComment(1, &past, text.Get(), 0), E_INVALIDARG);
  ASSERT_EQ(rec->Comments().size(), 1u);
  EXPECT_EQ(rec->Comments()[0].block, 1);
  EXPECT_EQ(rec->Comments()[0].offset, 1);
  EXPECT_EQ(rec->Comments()[0].channel, 1);
}

// A conversion set on a channel is what every reader gets, but one that asks
// in the conversion's input units; only linear ones with finite values are taken.
TEST_F(RecordingControl, ConversionsAreReadEverywhereButInTheirInputUnits) {
  ComPtr<IUnitConversion> identity;
  ASSERT_EQ(doc->GetUnitConversion(0, 0, identity.Out()), S_OK);
  UnitsKey key{};
  IWYKString* input = nullptr;
  UnitConversionRecord record{};
  identity->GetDetails(&key, &input, &record, nullptr);
  EXPECT_EQ(host::StringText(input), L"V");
  input->Release();
  EXPECT_EQ(record.slope, 1.0);

  IUnitConversionFactory* factory = host::UnitConversionFactory();
  auto text = [](const wchar_t* t) { return ComPtr<IWYKString>::Adopt(host::NewHostString(t)); };
  const UnitConversionRecord line{2.0, -1.0, kUnitConversionLinear, 8, 0};
  ComPtr<IUnitConversion> made;
  ASSERT_EQ(factory->CreateConversion(0, &key, text(L"V").Get(), &line, text(L"%O2").Get(), nullptr, nullptr,
                                      nullptr, nullptr, 0, made.Out()),
            S_OK);
  const UnitConversionRecord broken{std::nan(""), 0, kUnitConversionLinear, 8, 0};
  ComPtr<IUnitConversion> refused;
  EXPECT_EQ(factory->CreateConversion(0, &key, nullptr, &broken, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                                      refused.Out()),
            E_INVALIDARG);
  EXPECT_EQ(doc->SetUnitConversion(0, 5, made.Get()), E_INVALIDARG);
  ASSERT_EQ(doc->SetUnitConversion(0, 0, made.Get()), S_OK);

  EXPECT_EQ(Read(0, 3, nullptr), (std::vector<float>{1, 3, 5}));
  EXPECT_EQ(Read(0, 3, &key), (std::vector<float>{1, 2, 3}));
  float v = 0;
  rec->GetValue(0, {2, 0}, 0, nullptr, &v);
  EXPECT_EQ(v, 5.0f);
  IWYKString* units = nullptr;
  rec->GetChannelUnits(0, 0, 0, &units);
  EXPECT_EQ(host::StringText(units), L"%O2");
  units->Release();
  ComPtr<IUnitConversion> current;
  doc->GetUnitConversion(0, 0, current.Out());
  EXPECT_EQ(current.Get(), made.Get());
  // The other channel is untouched.
  rec->GetValue(0, {2, 0}, 1, nullptr, &v);
  EXPECT_EQ(v, 3.0f);
}

}  // namespace
