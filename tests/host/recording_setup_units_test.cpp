// Before its first block a recording still answers the units its channels are
// set up with, for the last block and the block being recorded, so that the
// module can find its channels before sampling starts.
#include <gtest/gtest.h>

#include "host/services/ComPtr.h"
#include "host/services/HostString.h"
#include "host/services/Recording.h"
#include "platform/host/ITarvikDocument.h"

namespace {

std::wstring Units(host::Recording* r, int block, int channel, HRESULT* hr) {
  IWYKString* text = nullptr;
  *hr = r->GetChannelUnits(kRecordDataFlags, block, channel, &text);
  std::wstring out = host::StringText(text);
  if (text) text->Release();
  return out;
}

TEST(RecordingSetupUnits, AnsweredBeforeTheFirstBlock) {
  auto r = host::ComPtr<host::Recording>::Adopt(host::Recording::Create());
  r->AddChannel(L"Flow", L"L/s");
  r->AddChannel(L"O2", L"%O2");
  HRESULT hr = E_FAIL;
  EXPECT_EQ(Units(r.Get(), kLastRecordBlock, 1, &hr), L"%O2");
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(Units(r.Get(), kRecordingBlock, 0, &hr), L"L/s");
  EXPECT_EQ(hr, S_OK);
  Units(r.Get(), 0, 0, &hr);  // no such block yet
  EXPECT_EQ(hr, E_INVALIDARG);
  Units(r.Get(), kLastRecordBlock, 2, &hr);  // no such channel
  EXPECT_EQ(hr, E_INVALIDARG);

  const int b = r->AddBlock(0.01);
  r->SetChannelUnits(b, 1, L"%");
  EXPECT_EQ(Units(r.Get(), kLastRecordBlock, 1, &hr), L"%");  // the block's own from now on
}

}  // namespace
