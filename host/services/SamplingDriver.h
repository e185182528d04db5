// The host's sampling: one run records one new last block of a recording, the
// block being recorded until the run stops. Samples of every channel arrive in
// chunks of a settable size, one chunk per chunk-size sample intervals of clock
// time; after each chunk every registered online data sink hears NewData(n).
//
// A run calls each sink, in registration order: CheckStart (the first refusal
// ends the run before it starts; its text is kept), BeforeStartSampling,
// StartSampling, then NewData for every chunk, StopSampling and
// AfterStopSampling.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/services/DataObservers.h"
#include "host/services/Recording.h"

namespace host {

class SamplingDriver {
 public:
  // The value of a channel at a sample position of the run's block.
  using Signal = std::function<float(int channel, int position)>;

  // Holds a reference to each.
  SamplingDriver(Recording* recording, DataObservers* sinks);
  SamplingDriver(const SamplingDriver&) = delete;
  SamplingDriver& operator=(const SamplingDriver&) = delete;
  // Stops a run still going.
  ~SamplingDriver();

  // Settings of the next run (a running one keeps its own).
  void SetChunkSize(int samples) { chunkSize_ = samples > 0 ? samples : 1; }
  void SetSampleInterval(double seconds) { interval_ = seconds > 0 ? seconds : 0.001; }
  void SetSignal(Signal signal) { signal_ = std::move(signal); }
  // The samples of the next run, one column per channel, in place of the
  // signal: staged in the run's block at the start and shown a chunk at a
  // time, never copied. The run stops at their end at the latest.
  void SetSamples(std::vector<std::vector<float>> columns) { columns_ = std::move(columns); }
  // The run stops by itself once it has this many samples (0: only on Stop);
  // its last chunk may be short.
  void SetRunLength(int samples) { runLength_ = samples > 0 ? samples : 0; }
  // Told true once a run has started (after the sinks' StartSampling) and
  // false once it has stopped (after their AfterStopSampling).
  void SetStateObserver(std::function<void(bool sampling)> observer) { stateObserver_ = std::move(observer); }
  double SampleInterval() const { return interval_; }

  // Starts a run at the virtual clock's time, or at `now` (milliseconds). While
  // it runs, the driver is a client of the virtual clock: advancing the clock
  // delivers the chunks that fall due. False when a sink refused (RefusalText)
  // or a run is going already.
  bool Start();
  bool Start(std::uint64_t now);
  // Delivers every chunk that falls due up to `now`.
  void AdvanceTo(std::uint64_t now);
  // Delivers the next chunk at once.
  void DeliverChunk();
  void Stop();

  bool IsSampling() const { return sampling_; }
  // When the next chunk falls due; false while not sampling.
  bool NextDue(std::uint64_t& due) const;
  // The block of the last run (-1 before any).
  int Block() const { return block_; }
  int SamplesRecorded() const { return recorded_; }
  // The text of the last refusal; empty when the last start was not refused.
  const std::wstring& RefusalText() const { return refusal_; }
  int ChunksDelivered() const { return chunks_; }

 private:
  std::uint64_t DueOf(int chunk) const;

  Recording* recording_;  // one reference
  DataObservers* sinks_;  // one reference
  Signal signal_;
  std::vector<std::vector<float>> columns_;
  bool staged_ = false;  // the running run shows staged samples
  int stagedLength_ = 0;
  std::function<void(bool)> stateObserver_;
  int chunkSize_ = 100;
  double interval_ = 0.01;
  int runLength_ = 0;
  bool sampling_ = false;
  int block_ = -1;
  int recorded_ = 0;
  int chunks_ = 0;
  std::uint64_t startTime_ = 0;
  std::wstring refusal_;
  int clockCookie_ = 0;  // registration with the virtual clock while sampling
};

}  // namespace host
