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

  long long count = static_cast<long long>(highestNeeded) + 1;
  int channels = 0;
  if (SUCCEEDED(document->GetChannelCount(0, &channels))) count = std::max<long long>(count, channels);
  // Channel numbers reach the host as int.
  count = std::min<long long>(count, static_cast<long long>(INT_MAX) + 1);

  ReleaseInterfacePtr<ITarvikRecording> recording;
  if (FAILED(document->GetRecording(recording.Out())) || !recording) return map;
  for (long long i = 0; i < count; ++i) {
    WYK::String title;
    HRESULT hr;
    {
      WYK::StringOutParam out(title);
      hr = recording->GetChannelTitle(kAllChannels, int(i), kAllChannels, out);
    }
    if (FAILED(hr)) title = WYK::String();  // no channel of that index: no title
    (*map)[unsigned(i)] = title;
  }
  return map;
}
