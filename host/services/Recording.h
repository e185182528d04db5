// The host's recording: blocks of channels of float samples, with channel
// titles, units and sample intervals. It serves IRecordData (with enumerators
// that follow a growing block) and ITarvikRecording. Channels of one block may
// hold different numbers of samples, as while sampling.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/IRecordComments.h"
#include "platform/host/ITarvikDocument.h"

namespace host {

// The units key of a channel's input units: the key of every conversion this
// host makes and hands out.
inline constexpr UnitsKey kInputUnitsKey = win32::GuidFromString("{0B7C5E12-94A3-4D6F-8E21-C3F9A8D40B57}");

class Recording final : public IRecordData, public ITarvikRecording, public IRecordComments {
 public:
  // A new empty recording with count 1.
  static Recording* Create();

  // Building. Indices count from 0; a bad block or channel gives E_INVALIDARG.
  int AddChannel(std::wstring title, std::wstring units);
  // A new block whose channels have no samples yet; every channel's sample
  // interval starts at seconds.
  int AddBlock(double sampleInterval);
  HRESULT SetChannelSampleInterval(int block, int channel, double seconds);
  // Units of a channel in one block, in place of the channel's own.
  HRESULT SetChannelUnits(int block, int channel, std::wstring units);
  HRESULT AppendSamples(int block, int channel, const float* values, std::size_t count);
  HRESULT AppendSamples(int block, int channel, std::initializer_list<float> values);
  // Appends values without copying them when the channel holds no samples yet.
  HRESULT TakeSamples(int block, int channel, std::vector<float>&& values);
  // Staged samples are held after a channel's samples but not shown (not
  // counted, read or enumerated) until ShowSamples shows the next `count` of
  // them; so a block can be played as if recorded without copying it. While
  // a channel has staged samples, AppendSamples and TakeSamples on it give
  // E_UNEXPECTED.
  HRESULT StageSamples(int block, int channel, std::vector<float>&& values);
  // Shows up to count staged samples; S_FALSE when fewer were staged.
  HRESULT ShowSamples(int block, int channel, std::size_t count);
  // Drops the samples of the block that are staged and not shown.
  HRESULT DropStagedSamples(int block);
  // The block being recorded (-1: none). GetCurrentBlock and block -2 name it;
  // with none they name the last block.
  HRESULT SetRecordingBlock(int block);
  // For tests: the operation answers hr (a failure) and writes nothing, until
  // set back to S_OK.
  enum class Operation { LastBlock, CurrentBlock, ChannelSampleInterval, ChannelCount, ChannelUnits, Enumerator };
  void SetFailure(Operation operation, HRESULT hr);

  int ChannelCount() const { return int(titles_.size()); }
  int BlockCount() const { return int(blocks_.size()); }
  // Samples of a channel in a block (0 for a bad one).
  int ChannelLength(int block, int channel) const;
  // The longest channel of the block.
  int BlockLength(int block) const;
  // The samples of a channel in a block, or null; staged ones follow the
  // first ChannelLength.
  const std::vector<float>* Samples(int block, int channel) const;

  // --- conversions, comments and recording control (RecordingControl.cpp) ---

  // A linear unit conversion of a channel: everything but a reader that asks
  // for the input units gets slope x sample + offset, in outputUnits.
  struct Conversion {
    double slope = 1;
    double offset = 0;
    std::wstring outputUnits;
  };
  // E_INVALIDARG for a bad channel or a slope or offset that is not finite.
  HRESULT SetConversion(int channel, const Conversion& conversion);
  HRESULT ClearConversion(int channel);
  // Null when the channel has none.
  const Conversion* ChannelConversion(int channel) const;
  // The units the channel was set up with (its samples' own).
  std::wstring ChannelInputUnits(int channel) const {
    return ValidChannel(channel) ? units_[std::size_t(channel)] : std::wstring();
  }
  // A sample as a reader that does not ask for the input units gets it.
  double Converted(int channel, double value) const;

  // A comment before the sample at offset (the block's length: after its last
  // sample), on one channel or on every channel (-1).
  struct Comment {
    int block = 0;
    int offset = 0;
    int channel = -1;
    std::wstring text;
  };
  HRESULT AddComment(int block, int offset, int channel, std::wstring text);
  // In the order added.
  const std::vector<Comment>& Comments() const { return comments_; }

  // The sample interval the next run will record at (block -2 answers it
  // while no block is being recorded); 0: none set.
  void SetNextRunInterval(double seconds) { nextRunInterval_ = seconds; }
  // The record index of the block's first sample (blocks counted one after
  // the other); -1 for a bad block.
  long long BlockStart(int block) const;
  // The time of day of the first sample, seconds since midnight (0 unless set).
  void SetStartTimeOfDay(double seconds) { startTimeOfDay_ = seconds; }
  double StartTimeOfDay() const { return startTimeOfDay_; }
  // The {offset, block} of a record index (at a block's end: the next block's
  // start; the last block's end is its own); E_INVALIDARG past the end.
  HRESULT PositionOfIndex(int sample, RecordPosition* at) const;

  // IUnknown: IRecordData is the identity.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IRecordData. Block arguments accept kLastRecordBlock (the last block) and
  // kRecordingBlock. The sample counts without a block are totals over the
  // blocks. The pixel operations are the module's and answer E_NOTIMPL here.
  HRESULT STDMETHODCALLTYPE GetChannelName(DWORD flags, int channel, IWYKString** name) override;
  HRESULT STDMETHODCALLTYPE GetChannelCount(DWORD flags, int* count) override;
  HRESULT STDMETHODCALLTYPE GetSampleCount(DWORD flags, int* count) override;
  HRESULT STDMETHODCALLTYPE GetChannelSampleCount(DWORD flags, int channel, int* count) override;
  HRESULT STDMETHODCALLTYPE GetBlockCount(DWORD flags, int* count) override;
  HRESULT STDMETHODCALLTYPE GetBlockSampleCount(DWORD flags, int block, int* count) override;
  HRESULT STDMETHODCALLTYPE GetDataEnd(DWORD flags, RecordPosition* end) override;
  HRESULT STDMETHODCALLTYPE GetLastBlock(DWORD flags, int* block) override;
  HRESULT STDMETHODCALLTYPE HasChannelData(DWORD flags, int block, int channel, SHORT* has) override;
  HRESULT STDMETHODCALLTYPE GetChannelUnits(DWORD flags, int block, int channel, IWYKString** units) override;
  HRESULT STDMETHODCALLTYPE GetValueAsDouble(DWORD flags, RecordPosition at, int channel, const ValueScale* scale,
                                             double* value) override;
  HRESULT STDMETHODCALLTYPE GetValue(DWORD flags, RecordPosition at, int channel, const ValueScale* scale,
                                     float* value) override;
  HRESULT STDMETHODCALLTYPE CreateEnumerator(DWORD flags, int channel, RecordPosition start, int end, DWORD options,
                                             IEnumFloatEx** out) override;
  HRESULT STDMETHODCALLTYPE CreatePixMap(DWORD flags, IRecordDataPixMap** out) override;
  HRESULT STDMETHODCALLTYPE GetBlockLengthAtRatio(DWORD flags, int block, const LONGLONG* ratio,
                                                  LONGLONG* length) override;
  HRESULT STDMETHODCALLTYPE CreatePixEnumerator(DWORD flags, int channel, int reserved, const LONGLONG* start,
                                                LONGLONG end, int reserved2, int reserved3,
                                                IEnumFloatPixEx** out) override;
  HRESULT STDMETHODCALLTYPE GetBlockSampleInterval(DWORD flags, int block, double* seconds) override;
  HRESULT STDMETHODCALLTYPE GetBlockMarkers(DWORD flags, int block, IWYKBitset** markers) override;
  HRESULT STDMETHODCALLTYPE GetBlockItem(DWORD flags, int block, LONGLONG offset, int* item) override;

  // ITarvikRecording.
  HRESULT STDMETHODCALLTYPE GetCurrentBlock(int* block) override;
  HRESULT STDMETHODCALLTYPE GetChannelSampleInterval(DWORD flags, int block, int channel, double* seconds) override;
  HRESULT STDMETHODCALLTYPE GetChannelTitle(DWORD flags, int channel, DWORD titleFlags, IWYKString** title) override;
  HRESULT STDMETHODCALLTYPE GetSampleIntervalOfBlock(int block, double* seconds) override;
  HRESULT STDMETHODCALLTYPE GetBlockLength(int block, LONGLONG* length) override;
  HRESULT STDMETHODCALLTYPE GetChannelSampleCount(DWORD flags, LONGLONG blockLength, int channel,
                                                  int* count) override;
  HRESULT STDMETHODCALLTYPE LocatePosition(const RecordPosition* at, RecordIndex* index) override;
  // The start time of day, the durations of the blocks before the index's and
  // its offset times that block's interval.
  HRESULT STDMETHODCALLTYPE GetTimeOfDay(const RecordIndex* index, double* seconds) override;
  HRESULT STDMETHODCALLTYPE TranslatePosition(int sample, int* translated) override;
  // A key equal to kInputUnitsKey reads the samples as recorded, any other
  // (or none) through the channel's conversion. The range must lie in one block.
  HRESULT STDMETHODCALLTYPE CreateChannelEnumerator(DWORD flags, const RecordIndex* start, const RecordIndex* end,
                                                    int channel, const UnitsKey* key, IEnumFloatEx** out) override;

  // IRecordComments: the comments of the channel (and those on every channel)
  // in start's block from start's offset to end, in position order.
  HRESULT STDMETHODCALLTYPE EnumComments(DWORD flags, int channel, RecordPosition start, int end, DWORD options,
                                         IEnumComments** out) override;

 private:
  struct ChannelData {
    std::vector<float> samples;
    std::size_t staged = 0;  // at the end of samples, not shown
    double interval = 0;
    std::optional<std::wstring> units;
  };
  struct Block {
    double interval = 0;
    std::vector<ChannelData> channels;
  };

  Recording() = default;
  ~Recording() = default;
  // Maps the block aliases to an index; E_INVALIDARG when there is no such block.
  HRESULT ResolveBlock(int block, int* index) const;
  bool ValidChannel(int channel) const { return channel >= 0 && channel < ChannelCount(); }
  ChannelData* Data(int block, int channel);
  const ChannelData* Data(int block, int channel) const;
  HRESULT ReadValue(RecordPosition at, int channel, const ValueScale* scale, double* value) const;

  LONG refs_ = 1;
  std::vector<std::wstring> titles_;
  std::vector<std::wstring> units_;
  std::vector<Block> blocks_;
  int recordingBlock_ = -1;
  std::vector<std::optional<Conversion>> conversions_;  // by channel
  std::vector<Comment> comments_;
  double nextRunInterval_ = 0;
  double startTimeOfDay_ = 0;
  HRESULT failures_[6] = {S_OK, S_OK, S_OK, S_OK, S_OK, S_OK};  // by Operation
};

}  // namespace host
