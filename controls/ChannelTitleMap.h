// Titles of the host recording's channels by channel index.
#pragma once

#include <map>
#include <memory>

#include "foundation/BitsetRep.h"
#include "foundation/WYKString.h"
#include "platform/host/ITarvikDocument.h"

// Channel index (from 0) to the channel's title.
using ChannelTitleMap = std::map<unsigned, WYK::String>;

// Most entries a needed index beyond the host's channels makes: as many as
// there are channel numbers in a channel set.
inline constexpr long long kMaxChannelTitles = WYK::BitsetRep::kMaxBits;

// A new map, built afresh from the host on every call: entries 0 to the larger
// of highestNeeded (at most kMaxChannelTitles - 1) and the document's last
// channel. The recording is asked for the title of each of its channels (empty
// when it gives none); indexes beyond them get empty titles. Empty without a
// document (may be null) or recording.
std::unique_ptr<ChannelTitleMap> MakeChannelTitleMap(ITarvikDocument* document, unsigned highestNeeded);
