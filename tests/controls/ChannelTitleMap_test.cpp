// Channel titles collected from the host document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ChannelTitleMap.h"
#include "host/services/HostDocument.h"
#include "host/services/HostString.h"
#include "host/services/ComPtr.h"

namespace {

// A recording document whose titles and answers a test sets; it counts references.
class TitleHost final : public ITarvikDocument, public ITarvikRecording {
 public:
  // One title per channel index. The list may be longer or shorter than channelCount, which lets a
  // test tell a channel that was never asked about from one without a title.
  std::vector<std::wstring> titles;
  int channelCount = 0;
  HRESULT countAnswer = S_OK;
  bool hasRecording = true;
  // Starts at 1 for the test's own hold, so a balanced caller leaves it at 1.
  LONG refs = 1;
  std::vector<int> asked;
  // Takes two entries for each title request, the flags and then the title flags.
  std::vector<DWORD> flagsSeen;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    // COM wants the out pointer nulled on failure, which is done before this answer.
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  // Only counts and never deletes, because the object lives on the test's stack.
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }

  HRESULT STDMETHODCALLTYPE GetSelection(ITarvikSelection**) override { return E_NOTIMPL; }
  // Without a recording the answer is S_FALSE, which SUCCEEDED accepts, so a caller must check the
  // pointer too. With one, the caller receives a reference it has to release.
  HRESULT STDMETHODCALLTYPE GetRecording(ITarvikRecording** recording) override {
    *recording = hasRecording ? static_cast<ITarvikRecording*>(this) : nullptr;
    if (*recording) AddRef();
    return hasRecording ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE GetDisplayPreferences(IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSampler(ITarvikSampler**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetOtherInterface1(IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetChannelInfo(ITarvikChannelInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetOtherInterface2(int, IUnknown**) override { return E_NOTIMPL; }
  // The count is written even when countAnswer is a failure, so a test can show that the caller
  // goes by the result and not by the number.
  HRESULT STDMETHODCALLTYPE GetChannelCount(DWORD, int* count) override {
    *count = channelCount;
    return countAnswer;
  }
  HRESULT STDMETHODCALLTYPE SetRecordingTime(double) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetChannelColour(int, COLORREF*) override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE GetCurrentBlock(int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetChannelSampleInterval(DWORD, int, int, double*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetChannelTitle(DWORD flags, int channel, DWORD titleFlags, IWYKString** title) override {
    asked.push_back(channel);
    flagsSeen.push_back(flags);
    flagsSeen.push_back(titleFlags);
    *title = nullptr;
    // S_FALSE again counts as success while the title stays null.
    if (channel < 0 || channel >= int(titles.size())) return S_FALSE;  // nothing for it
    *title = host::NewHostString(titles[std::size_t(channel)]);
    return S_OK;
  }
};

// Flattens a map into its texts in key order and checks on the way that the keys are 0, 1, 2 and
// so on, so comparing the vectors also compares the indexes.
std::vector<std::wstring> Texts(const ChannelTitleMap& map) {
  std::vector<std::wstring> out;
  unsigned expected = 0;
  for (const auto& [index, title] : map) {
    EXPECT_EQ(index, expected++) << "entries run from 0 without a hole";
    out.emplace_back(title.CStr());
  }
  return out;
}

// The needed value is an index, so it asks for needed + 1 entries. Channels 4 and needed 7 give
// max(4, 8) = 8, the last four blank; 4 and 1 give max(4, 2) = 4; 0 and 0 still give one blank
// entry.
TEST(ChannelTitleMap, CountIsTheLargerOfNeededAndChannels) {
  struct Case {
    int channels;
    unsigned needed;
    std::vector<std::wstring> expected;
  } cases[] = {
      {4, 7, {L"Flow", L"O2", L"CO2", L"Temp", L"", L"", L"", L""}},
      {4, 1, {L"Flow", L"O2", L"CO2", L"Temp"}},
      {0, 0, {L""}},
  };
  for (const Case& c : cases) {
    TitleHost host;
    host.titles.assign({L"Flow", L"O2", L"CO2", L"Temp"});
    // Trims the titles to the channel count, so the host has nothing to offer beyond its channels;
    // for 0 channels the list becomes empty.
    host.titles.resize(std::size_t(c.channels));
    host.channelCount = c.channels;
    auto map = MakeChannelTitleMap(&host, c.needed);
    ASSERT_TRUE(map);
    EXPECT_EQ(Texts(*map), c.expected) << c.channels << " channels, needed " << c.needed;
    // Both flag words of each request must have this value. With no channels nothing was asked and
    // the loop checks nothing.
    for (DWORD f : host.flagsSeen) EXPECT_EQ(f, 0xC0000000u);
    EXPECT_EQ(host.refs, 1) << "the recording is released";
  }
}

TEST(ChannelTitleMap, NoDocumentOrRecordingGivesAnEmptyMap) {
  // Even a needed index of 100 adds no blank entries here: without a document the map is empty
  // rather than padded.
  for (unsigned needed : {0u, 7u, 100u}) {
    auto map = MakeChannelTitleMap(nullptr, needed);
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->empty());
  }
  TitleHost host;
  host.titles = {L"Flow"};
  host.channelCount = 1;
  host.hasRecording = false;
  auto map = MakeChannelTitleMap(&host, 3);
  ASSERT_TRUE(map);
  EXPECT_TRUE(map->empty());
  // Title and count are set up on the host, so the empty log shows that the missing recording
  // alone stopped the requests.
  EXPECT_TRUE(host.asked.empty());
}

TEST(ChannelTitleMap, FailingChannelCountKeepsTheNeededOnes) {
  TitleHost host;
  host.titles = {L"Flow", L"O2", L"CO2"};
  host.channelCount = 3;
  // The host still writes 3 into the count. Using it would give three entries, but needed 1 gives
  // 0 and 1 only, and CO2 is not asked for.
  host.countAnswer = E_FAIL;
  auto map = MakeChannelTitleMap(&host, 1);
  EXPECT_EQ(Texts(*map), (std::vector<std::wstring>{L"Flow", L"O2"}));
  EXPECT_EQ(host.asked, (std::vector<int>{0, 1}));
}

// Needed indexes come from stored documents: the host is asked only about its
// own channels, and a huge index makes no more entries than the limit.
TEST(ChannelTitleMap, OnlyTheHostsChannelsAreAskedAndHugeIndexesAreCapped) {
  TitleHost host;
  host.titles = {L"Flow", L"O2", L"CO2", L"Temp"};
  // Two channels but four titles: the host would answer for 2 and 3, so blank texts there mean it
  // was not asked.
  host.channelCount = 2;
  auto map = MakeChannelTitleMap(&host, 4);
  EXPECT_EQ(Texts(*map), (std::vector<std::wstring>{L"Flow", L"O2", L"", L"", L""}));
  EXPECT_EQ(host.asked, (std::vector<int>{0, 1}));

  // Empties the log so that the next check covers the second call alone.
  host.asked.clear();
  // The largest signed 32-bit value, where needed + 1 would overflow an int and an uncapped map
  // would take billions of entries.
  map = MakeChannelTitleMap(&host, 2147483647u);
  ASSERT_EQ(map->size(), std::size_t(kMaxChannelTitles));
  // Keys start at 0, so the last one is the limit minus one.
  EXPECT_EQ(map->rbegin()->first, unsigned(kMaxChannelTitles - 1));
  EXPECT_EQ(host.asked, (std::vector<int>{0, 1}));
}

// The title changes between the calls. The first map must keep its own copy of the old text, and
// the second must ask the host again instead of reusing earlier answers.
TEST(ChannelTitleMap, RebuiltOnEveryCall) {
  TitleHost host;
  host.titles = {L"Flow", L"O2"};
  host.channelCount = 2;
  auto first = MakeChannelTitleMap(&host, 0);
  host.titles[1] = L"Oxygen";
  auto second = MakeChannelTitleMap(&host, 0);
  EXPECT_EQ(Texts(*first), (std::vector<std::wstring>{L"Flow", L"O2"}));
  EXPECT_EQ(Texts(*second), (std::vector<std::wstring>{L"Flow", L"Oxygen"}));
}

TEST(ChannelTitleMap, FromTheHostDocument) {
  auto document = host::ComPtr<host::HostDocument>::Adopt(host::HostDocument::Create());
  document->GetRecordingObject().AddChannel(L"Flow", L"L/s");
  document->GetRecordingObject().AddChannel(L"O2", L"%");
  // Two channels and needed index 3 give max(2, 4) = 4 entries, this time through the real host
  // document instead of the fake.
  auto map = MakeChannelTitleMap(document.Get(), 3);
  EXPECT_EQ(Texts(*map), (std::vector<std::wstring>{L"Flow", L"O2", L"", L""}));
}

}  // namespace
