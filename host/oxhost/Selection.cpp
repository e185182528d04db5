/*
 * Turns the command line's block and range options into sample offsets checked against the
 * recording. The block is settled first, because its length and sample interval bound what
 * follows; offsets given in samples are then taken as they are, while seconds are converted. One
 * last test covers both ways of giving the range.
 */
#include "host/oxhost/Selection.h"

#include <cmath>
#include <cstdio>

namespace oxhost {

namespace {

// The first offset whose time is at or after seconds.
long long OffsetAt(double seconds, double interval) {
  // A time given to the printed precision of a sample's time names that sample.
  return (long long)std::ceil(seconds / interval - 1e-9);
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", s);
  return text;
}

}  // namespace

Selection ResolveSelection(const SelectionOptions& o, const host::RecordingFile& recording) {
  const int blocks = int(recording.blocks.size());
  if (o.block && *o.block >= blocks)
    throw UsageError("--block " + std::to_string(*o.block + 1) + ": the recording has " + std::to_string(blocks) +
                     (blocks == 1 ? " block" : " blocks"));
  Selection s;
  s.block = o.block ? *o.block : blocks - 1;
  const host::RecordingFileBlock& block = recording.blocks[std::size_t(s.block)];
  const long long length = block.Length();
  const std::string where = "block " + std::to_string(s.block + 1);
  long long start = 0, end = length;
  if (o.inSamples) {
    if (o.from) start = (long long)*o.from;
    if (o.to) end = (long long)*o.to;
    if (end > length)
      throw UsageError("--to-sample " + std::to_string(end) + ": " + where + " has " + std::to_string(length) +
                       " samples");
  } else {
    const double duration = double(length) * block.sampleInterval;
    // At an interval of 0.01 s, 0.07 divides to 7.000000000000001; the small subtraction in
    // OffsetAt keeps that at offset 7 instead of 8.
    if (o.from) start = OffsetAt(*o.from, block.sampleInterval);
    if (o.to) {
      if (*o.to > duration * (1 + 1e-12))
        throw UsageError("--to " + Seconds(*o.to) + ": " + where + " lasts " + Seconds(duration));
      // The tolerance above can let through a time that rounds past the last sample, so the end is
      // capped.
      end = std::min(length, OffsetAt(*o.to, block.sampleInterval));
    }
  }
  // This also catches a reversed range and an empty block.
  if (start >= end) throw UsageError("the selection holds no sample of " + where);
  s.start = int(start);
  s.end = int(end);
  return s;
}

}  // namespace oxhost
