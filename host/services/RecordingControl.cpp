// The recording's unit conversions, comments and the recording-control
// operations of ITarvikRecording: record indices count the samples of every
// block one after the other.
#include <algorithm>
#include <climits>
#include <cmath>

#include "host/services/Recording.h"
#include "host/services/RecordingEnum.h"

namespace host {

HRESULT Recording::SetConversion(int channel, const Conversion& conversion) {
  // A slope or offset that is not finite would spoil every value read from the channel. A slope of
  // 0 is accepted and makes every finite sample read as the offset.
  if (!ValidChannel(channel) || !std::isfinite(conversion.slope) || !std::isfinite(conversion.offset))
    return E_INVALIDARG;
  // The list grows only when a conversion is set, so it can be shorter than the channel count.
  // Code that reads it must check its size as well as the channel.
  if (conversions_.size() < std::size_t(ChannelCount())) conversions_.resize(std::size_t(ChannelCount()));
  conversions_[std::size_t(channel)] = conversion;
  return S_OK;
}

HRESULT Recording::ClearConversion(int channel) {
  if (!ValidChannel(channel)) return E_INVALIDARG;
  // A channel beyond the list never had a conversion, so there is nothing to clear and the call
  // succeeds.
  if (std::size_t(channel) < conversions_.size()) conversions_[std::size_t(channel)].reset();
  return S_OK;
}

// The pointer leads into conversions_. Setting or clearing a conversion can overwrite, move or end
// what it points to, so use it at once.
const Recording::Conversion* Recording::ChannelConversion(int channel) const {
  if (channel < 0 || std::size_t(channel) >= conversions_.size() || !conversions_[std::size_t(channel)]) return nullptr;
  return &*conversions_[std::size_t(channel)];
}

double Recording::Converted(int channel, double value) const {
  const Conversion* c = ChannelConversion(channel);
  return c ? c->slope * value + c->offset : value;
}

HRESULT Recording::AddComment(int block, int offset, int channel, std::wstring text) {
  // The block must be a real index, as the aliases are not resolved here and the comment keeps the
  // number it is given. An offset equal to the block's length is allowed.
  if (block < 0 || block >= BlockCount() || offset < 0 || offset > BlockLength(block)) return E_INVALIDARG;
  if (channel != -1 && !ValidChannel(channel)) return E_INVALIDARG;
  comments_.push_back(Comment{block, offset, channel, std::move(text)});
  return S_OK;
}

long long Recording::BlockStart(int block) const {
  if (block < 0 || block >= BlockCount()) return -1;
  long long start = 0;
  // Each earlier block counts as long as its longest channel. A block's start therefore moves when
  // samples are shown in an earlier block.
  for (int b = 0; b < block; ++b) start += BlockLength(b);
  return start;
}

HRESULT Recording::PositionOfIndex(int sample, RecordPosition* at) const {
  if (sample < 0 || blocks_.empty()) return E_INVALIDARG;
  // The block holding the sample; an index at a block's end is the next
  // block's start, or the end of the last block.
  long long from = 0;
  // With blocks of 100 and 50 samples, index 99 is {99, 0}, 100 is {0, 1}, 150 is {50, 1} and 151
  // is refused. An empty block before the last is passed over, since no index is less than its end
  // without belonging to an earlier block.
  for (int b = 0; b < BlockCount(); ++b) {
    const long long length = BlockLength(b);
    if (sample < from + length || b == BlockCount() - 1) {
      if (sample > from + length) return E_INVALIDARG;
      *at = RecordPosition{int(sample - from), b};
      return S_OK;
    }
    from += length;
  }
  return E_INVALIDARG;
}

HRESULT Recording::GetSampleIntervalOfBlock(int block, double* seconds) {
  if (!seconds) return E_POINTER;
  *seconds = 0;
  // Comes before ResolveBlock, which would name the last block or, in an empty recording, fail.
  // Once a block is being recorded, its own interval is the answer.
  if (block == kRecordingBlock && recordingBlock_ < 0 && nextRunInterval_ > 0) {
    *seconds = nextRunInterval_;
    return S_OK;
  }
  int b = 0;
  if (FAILED(ResolveBlock(block, &b))) return E_INVALIDARG;
  *seconds = blocks_[std::size_t(b)].interval;
  return S_OK;
}

HRESULT Recording::GetBlockLength(int block, LONGLONG* length) {
  if (!length) return E_POINTER;
  *length = 0;
  int b = 0;
  if (FAILED(ResolveBlock(block, &b))) return E_INVALIDARG;
  *length = BlockLength(b);
  return S_OK;
}

HRESULT Recording::GetChannelSampleCount(DWORD, LONGLONG blockLength, int channel, int* count) {
  if (!count) return E_POINTER;
  *count = 0;
  if (!ValidChannel(channel) || blockLength < 0) return E_INVALIDARG;
  // Only the last block is looked at, and its shown samples are capped at blockLength: 80 samples
  // with a limit of 50 give 50. With no blocks the count is 0 and the call succeeds.
  if (blocks_.empty()) return S_OK;
  *count = int(std::min<LONGLONG>(ChannelLength(BlockCount() - 1, channel), blockLength));
  return S_OK;
}

HRESULT Recording::LocatePosition(const RecordPosition* at, RecordIndex* index) {
  if (!at || !index) return E_POINTER;
  *index = RecordIndex{0, 0};
  int b = 0;
  if (FAILED(ResolveBlock(at->block, &b)) || at->offset < 0 || at->offset > BlockLength(b)) return E_INVALIDARG;
  // The end of one block and the start of the next get the same index, so PositionOfIndex turns an
  // end position into the later block's start.
  const long long sample = BlockStart(b) + at->offset;
  // Each length fits an int but their sum may not, so it is checked before the cast.
  if (sample > INT_MAX) return E_FAIL;
  *index = RecordIndex{int(sample), 0};
  return S_OK;
}

HRESULT Recording::GetTimeOfDay(const RecordIndex* index, double* seconds) {
  if (!index || !seconds) return E_POINTER;
  *seconds = 0;
  RecordPosition at{0, 0};
  if (FAILED(PositionOfIndex(index->sample, &at))) return E_INVALIDARG;
  double t = startTimeOfDay_;
  // Uses block intervals, not those set for single channels. With a start of 3600, 100 samples at
  // 0.01 and then a block at 0.1, index 120 gives 3600 + 1 + 20 * 0.1 = 3603.
  for (int b = 0; b < at.block; ++b) t += BlockLength(b) * blocks_[size_t(b)].interval;
  *seconds = t + at.offset * blocks_[size_t(at.block)].interval;
  return S_OK;
}

HRESULT Recording::TranslatePosition(int sample, int* translated) {
  if (!translated) return E_POINTER;
  *translated = 0;
  RecordPosition at{0, 0};
  if (FAILED(PositionOfIndex(sample, &at))) return E_INVALIDARG;
  *translated = int(BlockStart(at.block));
  return S_OK;
}

HRESULT Recording::CreateChannelEnumerator(DWORD, const RecordIndex* start, const RecordIndex* end, int channel,
                                           const UnitsKey* key, IEnumFloatEx** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!start || !end || !ValidChannel(channel) || blocks_.empty()) return E_INVALIDARG;
  if (start->sample < 0 || end->sample < start->sample) return E_INVALIDARG;
  RecordPosition at{0, 0};
  if (FAILED(PositionOfIndex(start->sample, &at))) return E_INVALIDARG;
  const int block = at.block;
  const long long from = BlockStart(block);
  // Both ends are made relative to the start's block. With blocks of 100 and 50, the range 20 to
  // 100 ends exactly at the first block's end and is accepted, while 20 to 101 is refused. A range
  // starting at 100 belongs to the second block.
  const long long first = start->sample - from;
  const long long last = (long long)end->sample - from;
  if (last > BlockLength(block)) return E_INVALIDARG;  // past its block
  const bool raw = key && IsEqualGUID(*key, kInputUnitsKey);
  *out = RecordingEnum::Create(this, block, channel, int(first), int(last), raw);
  return S_OK;
}

}  // namespace host
