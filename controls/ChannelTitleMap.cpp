#include "controls/ChannelTitleMap.h"

#include <algorithm>
#include <climits>

#include "foundation/InterfacePtr.h"
#include "foundation/StringOutParam.h"

namespace {
// Flags of the host's channel queries: every channel, as the user named it.
constexpr DWORD kAllChannels = 0xC0000000;
}  // namespace

std::unique_ptr<ChannelTitleMap> MakeChannelTitleMap(ITarvikDocument* document, unsigned highestNeeded) {
  auto map = std::make_unique<ChannelTitleMap>();
  if (!document) return map;

  // The needed index comes from stored documents: beyond the host's channels
  // it gets empty titles only up to what a channel set can name.
  long long needed = std::min<long long>(static_cast<long long>(highestNeeded) + 1, kMaxChannelTitles);
  int channels = 0;
  // Without a channel count the host is asked for every needed index.
  long long asked = needed;
  if (SUCCEEDED(document->GetChannelCount(0, &channels))) asked = std::clamp<long long>(channels, 0, INT_MAX);
  const long long count = std::max(needed, asked);

  ReleaseInterfacePtr<ITarvikRecording> recording;
  if (FAILED(document->GetRecording(recording.Out())) || !recording) return map;
  for (long long i = 0; i < count; ++i) {
    WYK::String title;
    if (i < asked) {
      HRESULT hr;
      {
        WYK::StringOutParam out(title);
        hr = recording->GetChannelTitle(kAllChannels, int(i), kAllChannels, out);
      }
      if (FAILED(hr)) title = WYK::String();  // no channel of that index: no title
    }
    map->emplace_hint(map->end(), unsigned(i), title);
  }
  return map;
}
