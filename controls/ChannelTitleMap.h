// Titles of the host recording's channels by channel index.
#pragma once

#include <map>
#include <memory>

#include "foundation/WYKString.h"
#include "platform/host/ITarvikDocument.h"

// Channel index (from 0) to the channel's title.
using ChannelTitleMap = std::map<unsigned, WYK::String>;

// A new map, built afresh from the host on every call: entries 0 to the larger
// of highestNeeded and the document's last channel, each with what the
// recording answers as its title (empty when it gives none, as for channels
// it doesn't have). Empty without a document (may be null) or recording.
std::unique_ptr<ChannelTitleMap> MakeChannelTitleMap(ITarvikDocument* document, unsigned highestNeeded);
