// The calculation engine: pulls flow, %O2, %CO2 and optionally temperature
// samples in step from host enumerators, fills consecutive non-overlapping
// windows of a fixed number of samples and appends one result row of eight
// values per complete window. Serves the online road (one Process per block)
// and the offline road (one Process over a selection).
//
// Call order: SetSettings, SetTable, Reset, then Process once or many times;
// EndRun when a run stops. Single-threaded (the host's UI thread).
#pragma once

#include <cstdlib>
#include <memory>

#include "engine/IOxaventSettings.h"
#include "engine/OxaventCalcs.h"
#include "engine/OxaventSettingsRecord.h"
#include "engine/SyncBufferArray.h"
#include "foundation/InterfacePtr.h"
#include "foundation/SmartPtr.h"
#include "graph/ITabulatedData.h"
#include "platform/host/IEnumFloatEx.h"

namespace Oxavent {

class COxaventProcessor {
 public:
  // Samples read from each enumerator at a time.
  static constexpr int kBufferSize = 64;
  // Columns a result row fills.
  static constexpr int kRowColumns = 8;

  COxaventProcessor() = default;
  COxaventProcessor(const COxaventProcessor&) = delete;
  COxaventProcessor& operator=(const COxaventProcessor&) = delete;

  // Holds the settings (adds a reference, releases the old one), takes the
  // record inside them and keeps the unit of the temperature samples. False
  // for null (record gone, formula object kept); otherwise picks the formula
  // object by the stored volume type: expired for 0, inspired for any other.
  bool SetSettings(IOxaventSettings* settings, int temperatureUnit);

  // False for null (nothing changes). Otherwise holds the table (adds a
  // reference) and answers whether it has at least eight columns of equal
  // length; Process appends to a table held here either way.
  bool SetTable(ITabulatedData* table);

  // Starts a run: a window of ceil(averagingTime / sampleInterval) samples,
  // time counted from startTime, the buffers emptied and refilled with the
  // enumerators (borrowed; the processor takes its own references). The
  // temperature enumerator may be null; it is used only when the settings name
  // a temperature channel. False when flow, %O2 or %CO2 is null, or when the
  // times give no usable window length (zero, negative, not finite, beyond
  // INT_MAX, or too large to allocate); then no buffer is held and Process
  // appends nothing.
  bool Reset(double startTime, double sampleInterval, double averagingTime, IEnumFloatEx* flow,
             IEnumFloatEx* o2, IEnumFloatEx* co2, IEnumFloatEx* temperature);

  // Consumes every sample the enumerators can give now and appends a row for
  // each complete window, with the table's notifications suspended and then
  // sent once. False, and the table untouched, without settings or table or
  // when the table has fewer than eight columns.
  bool Process();

  // Ends a run: empties the buffers (enumerators released) and releases the
  // table, so Process answers false until the next SetTable. A partly filled
  // window is kept until the next Reset drops it.
  void EndRun();

  // State of the run, for the document and for inspection.
  int WindowLength() const { return windowLength; }
  int WindowCount() const { return windowCount; }
  // Start time plus one interval per sample taken so far.
  double Time() const { return time; }
  double StartTime() const { return startTime; }
  double SampleInterval() const { return sampleInterval; }
  double AveragingTime() const { return averagingTime; }
  bool UsesTemperatureChannel() const { return useTemperatureChannel; }
  const SyncBufferArray<float, IEnumFloatEx, kBufferSize>& Buffers() const { return buffers; }

 private:
  struct FreeFloats {
    void operator()(float* p) const { std::free(p); }
  };
  using WindowArray = std::unique_ptr<float[], FreeFloats>;

  // Moves samples [from, to) of the buffers into the window, closing a row
  // each time the window is full.
  void Consume(int from, int to, float constantTemperature);
  template <class FlowRule>
  void ConsumeWith(int from, int to, float constantTemperature, FlowRule flowRule);
  // Means of the full window and the row they give; the running time is
  // brought to the end of the window on the way.
  void AppendRow();
  // Brings the running time to the last sample stored in the window.
  void CatchUpTime();

  ReleaseInterfacePtr<ITabulatedData> table;
  ReleaseInterfacePtr<IOxaventSettings> settings;
  OxaventSettingsRecord* record = nullptr;  // inside settings; read in place
  SmartPtr<COxaventCalcs> calcs;
  SyncBufferArray<float, IEnumFloatEx, kBufferSize> buffers;
  WindowArray flowWindow;
  WindowArray o2Window;
  WindowArray co2Window;
  WindowArray temperatureWindow;
  int windowLength = 0;
  int windowCount = 0;
  int timedCount = 0;  // samples of the current window already added to time
  double startTime = 0;
  double time = 0;
  double sampleInterval = 1.0;
  double averagingTime = 0;
  int temperatureUnit = Celsius;
  bool useTemperatureChannel = false;
};

}  // namespace Oxavent
