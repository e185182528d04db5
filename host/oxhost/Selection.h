// The part of a recording a run covers, in samples.
#pragma once

#include "host/oxhost/CommandLine.h"
#include "host/services/RecordingFile.h"

namespace oxhost {

struct Selection {
  int block = 0;  // from 0
  int start = 0;  // first sample offset
  int end = 0;    // one past the last
};

// The selection the options give over the recording: by default the whole
// last block. Seconds count from the block's start; the selection holds the
// samples whose time t (offset x sample interval) has from <= t < to. Throws
// UsageError when it names no block, lies past the block's end or holds no
// sample.
Selection ResolveSelection(const SelectionOptions& options, const host::RecordingFile& recording);

}  // namespace oxhost
