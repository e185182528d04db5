/*
 * Drives a sampling run from the virtual clock. Start asks the sinks for consent, opens a block
 * and registers with the clock, which then calls AdvanceTo; that delivers due chunks through
 * DeliverChunk until Stop. Samples come either from columns staged at the start or from the
 * signal, with zeros if there is none. All steps share sampling_, block_, recorded_ and chunks_,
 * and sinks are called in between, so the order in which these change is part of what a sink sees.
 */
#include "host/services/SamplingDriver.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/services/HostString.h"
#include "platform/win32/clock.h"

namespace host {

namespace {
// Calls `call` on each registered sink, over a snapshot so that a sink may
// leave the list during its call.
template <class F>
void ForEachSink(DataObservers* sinks, F call) {
  std::vector<IOnlineDataSink*> all = sinks->Snapshot();
  for (IOnlineDataSink* s : all) call(s);
  DataObservers::ReleaseSnapshot(all);
}
}  // namespace

SamplingDriver::SamplingDriver(Recording* recording, DataObservers* sinks) : recording_(recording), sinks_(sinks) {
  recording_->AddRef();
  sinks_->AddRef();
}

SamplingDriver::~SamplingDriver() {
  // Must come before the releases, as stopping still uses both the sinks and the recording.
  Stop();
  sinks_->Release();
  recording_->Release();
}

bool SamplingDriver::Start() { return Start(win32::clock::Now()); }

bool SamplingDriver::Start(std::uint64_t now) {
  if (sampling_) return false;
  refusal_.clear();
  bool refused = false;
  std::vector<IOnlineDataSink*> all = sinks_->Snapshot();
  for (IOnlineDataSink* s : all) {
    IWYKString* text = nullptr;
    // Preset to true, so a sink that leaves the answer alone counts as agreeing.
    VARIANT_BOOL answer = VARIANT_TRUE;
    s->CheckStart(&text, &answer);
    if (answer == VARIANT_FALSE) {
      refusal_ = StringText(text);
      refused = true;
    }
    // A text is released even when the sink agreed. The break comes after this, and leaves the
    // loop rather than the method so that the snapshot is released too.
    if (text) text->Release();
    if (refused) break;
  }
  DataObservers::ReleaseSnapshot(all);
  if (refused) return false;

  ForEachSink(sinks_, [](IOnlineDataSink* s) { s->BeforeStartSampling(0); });
  block_ = recording_->AddBlock(interval_);
  for (int c = 0; c < recording_->ChannelCount(); ++c) recording_->SetChannelSampleInterval(block_, c, interval_);
  staged_ = !columns_.empty();
  stagedLength_ = 0;
  if (staged_) {
    // The shortest column limits the run: columns of 500, 480 and 450 samples give 450. A channel
    // without a column gets an empty one, which makes the length 0, and the first delivery then
    // just stops the run.
    std::size_t shortest = SIZE_MAX;
    for (int c = 0; c < recording_->ChannelCount(); ++c) {
      std::vector<float> column = std::size_t(c) < columns_.size() ? std::move(columns_[std::size_t(c)])
                                                                     : std::vector<float>();
      shortest = std::min(shortest, column.size());
      recording_->StageSamples(block_, c, std::move(column));
    }
    // The columns were moved out, so they serve one run; the next one uses the signal unless
    // SetSamples is called again.
    columns_.clear();
    stagedLength_ = int(std::min<std::size_t>(shortest == SIZE_MAX ? 0 : shortest, INT_MAX));
  }
  recording_->SetRecordingBlock(block_);
  sampling_ = true;
  recorded_ = 0;
  chunks_ = 0;
  startTime_ = now;
  ForEachSink(sinks_, [](IOnlineDataSink* s) {
    s->StartSampling(0, nullptr, 0.0, SamplingStartRecord{}, nullptr, 0, 0);
  });
  // Registered only after startTime_ and the counters are set, because the due times are worked
  // out from them.
  clockCookie_ = win32::clock::AddClient(win32::clock::Client{
      [this](std::uint64_t t) { AdvanceTo(t); }, [this](std::uint64_t& due) { return NextDue(due); }});
  if (stateObserver_) stateObserver_(true);
  return true;
}

// Counts from the start of the run instead of adding up steps, so rounding to milliseconds does
// not build up. With 1 sample per chunk at 0.0004 s, chunks 1, 2 and 3 fall due after 0, 1 and 1
// ms.
std::uint64_t SamplingDriver::DueOf(int chunk) const {
  return startTime_ + std::uint64_t(std::llround(double(chunk) * chunkSize_ * interval_ * 1000.0));
}

bool SamplingDriver::NextDue(std::uint64_t& due) const {
  if (!sampling_) return false;
  due = DueOf(chunks_ + 1);
  return true;
}

// One jump of the clock may deliver several chunks, including one due exactly at `now`. sampling_
// is tested each time because a delivery can end the run.
void SamplingDriver::AdvanceTo(std::uint64_t now) {
  while (sampling_ && DueOf(chunks_ + 1) <= now) DeliverChunk();
}

void SamplingDriver::DeliverChunk() {
  if (!sampling_) return;
  int n = chunkSize_;
  // Cuts the last chunk to what is left: a run length of 250 with chunks of 100 gives 100, 100 and
  // 50.
  if (runLength_) n = std::min(n, runLength_ - recorded_);
  if (staged_) n = std::min(n, stagedLength_ - recorded_);
  if (n > 0) {
    if (staged_) {
      for (int c = 0; c < recording_->ChannelCount(); ++c) recording_->ShowSamples(block_, c, std::size_t(n));
    } else {
      std::vector<float> values(std::size_t(n), 0.0f);
      for (int c = 0; c < recording_->ChannelCount(); ++c) {
        for (int i = 0; i < n; ++i) values[std::size_t(i)] = signal_ ? signal_(c, recorded_ + i) : 0.0f;
        recording_->AppendSamples(block_, c, values.data(), values.size());
      }
    }
    // Counted before the sinks are told, so a sink that asks in NewData sees this chunk included.
    recorded_ += n;
    ++chunks_;
    ForEachSink(sinks_, [n](IOnlineDataSink* s) { s->NewData(n); });
  }
  if ((runLength_ && recorded_ >= runLength_) || (staged_ && recorded_ >= stagedLength_)) Stop();
}

void SamplingDriver::Stop() {
  if (!sampling_) return;
  // Leaves the clock first, so that no further chunk falls due while the sinks are being told.
  if (clockCookie_) {
    win32::clock::RemoveClient(clockCookie_);
    clockCookie_ = 0;
  }
  ForEachSink(sinks_, [](IOnlineDataSink* s) {
    int flags = 0;
    s->StopSampling(0, &flags);
  });
  // Still true during StopSampling and false by AfterStopSampling. block_ and the counters keep
  // their values for later queries.
  sampling_ = false;
  if (staged_) recording_->DropStagedSamples(block_);
  staged_ = false;
  recording_->SetRecordingBlock(-1);
  ForEachSink(sinks_, [](IOnlineDataSink* s) { s->AfterStopSampling(0); });
  if (stateObserver_) stateObserver_(false);
}

}  // namespace host
