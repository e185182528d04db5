// The offline road at full size: one hour of flow, %O2, %CO2 and temperature
// sampled at 1 kHz, averaged in 10 s windows through the host recording's
// enumerators into a result table; against a reference that only sums each
// channel of each window in its own sequential single-precision loop over the
// same arrays in memory. Prints sample positions per second for both and the
// ratio of their times (processor / reference).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/COxaventProcessor.h"
#include "engine/PersistSettings.h"
#include "foundation/WYKString.h"
#include "graph/CTabulatedData.h"
#include "host/services/ComPtr.h"
#include "host/services/Recording.h"

namespace {

using host::ComPtr;

constexpr int kSamples = 3600 * 1000;  // one hour at 1 kHz
constexpr double kInterval = 0.001;    // s
constexpr double kAveraging = 10.0;    // s
constexpr int kWindow = 10000;         // kAveraging / kInterval
constexpr int kChannels = 4;

// Breathing at 15 per minute with gas swings in step; the recording is made once.
host::Recording* TheRecording() {
  static host::Recording* rec = [] {
    host::Recording* r = host::Recording::Create();
    r->AddChannel(L"Flow", L"L/s");
    r->AddChannel(L"O2", L"%");
    r->AddChannel(L"CO2", L"%");
    r->AddChannel(L"Temp", L"\u00B0C");
    r->AddBlock(kInterval);
    std::vector<float> v(kSamples);
    for (int c = 0; c < kChannels; ++c) {
      for (int i = 0; i < kSamples; ++i) {
        const double breath = std::sin(2.0 * M_PI * 0.25 * i * kInterval);
        switch (c) {
          case 0: v[i] = float(-1.2 * breath - 0.1); break;
          case 1: v[i] = float(17.0 + 2.0 * breath); break;
          case 2: v[i] = float(3.5 - 1.5 * breath); break;
          default: v[i] = float(34.0 + 1.0 * breath); break;
        }
      }
      r->AppendSamples(0, c, v.data(), v.size());
    }
    return r;
  }();
  return rec;
}

GUILib::CTabulatedData* NewResultTable() {
  auto* t = new GUILib::CTabulatedData(0x01230002);
  t->AddRef();
  static const wchar_t* const names[] = {L"No.", L"Time", L"VE(BTPS)", L"VO2", L"VCO2", L"RER", L"REE", L"MET"};
  for (const wchar_t* n : names) {
    WYK::String name(n), units(L"");
    t->AddColumn(name.Rep(), units.Rep());
  }
  return t;
}

void Processor(benchmark::State& state) {
  host::Recording* rec = TheRecording();
  Oxavent::PersistSettings* created = nullptr;
  if (FAILED(Oxavent::PersistSettings::Create(&created))) return state.SkipWithError("no settings object");
  auto settings = ComPtr<Oxavent::PersistSettings>::Adopt(created);
  settings->Record().channels = {Oxavent::Manual, 0, 1, 2, 3};
  settings->Record().subject.weight = 75;
  for (auto _ : state) {
    auto table = ComPtr<GUILib::CTabulatedData>::Adopt(NewResultTable());
    ComPtr<IEnumFloatEx> e[kChannels];
    for (int c = 0; c < kChannels; ++c)
      rec->CreateEnumerator(kRecordDataFlags, c, RecordPosition{0, 0}, kRecordBlockEnd, 0, e[c].Out());
    Oxavent::COxaventProcessor processor;
    processor.SetSettings(settings.Get(), Oxavent::Celsius);
    processor.SetTable(table.Get());
    processor.Reset(0.0, kInterval, kAveraging, e[0].Get(), e[1].Get(), e[2].Get(), e[3].Get());
    processor.Process();
    int rows = 0;
    table->GetLongestColumn(&rows);
    if (rows != kSamples / kWindow) state.SkipWithError("wrong number of rows");
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}

void Reference(benchmark::State& state) {
  host::Recording* rec = TheRecording();
  const float* data[kChannels];
  for (int c = 0; c < kChannels; ++c) data[c] = rec->Samples(0, c)->data();
  std::vector<float> means(std::size_t(kSamples / kWindow) * kChannels);
  for (auto _ : state) {
    for (int w = 0; w < kSamples / kWindow; ++w) {
      for (int c = 0; c < kChannels; ++c) {
        const float* x = data[c] + std::size_t(w) * kWindow;
        float sum = 0.0f;
        for (int i = 0; i < kWindow; ++i) sum += x[i];
        means[std::size_t(w) * kChannels + c] = sum / float(kWindow);
      }
    }
    benchmark::DoNotOptimize(means.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}

BENCHMARK(Processor)->Unit(benchmark::kMillisecond);
BENCHMARK(Reference)->Unit(benchmark::kMillisecond);

// Adds up the CPU seconds (what items_per_second uses too) and iterations of
// each benchmark over its repetitions, for the closing lines.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal.
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

  struct Total {
    double seconds = 0;
    double iterations = 0;
  };
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0) continue;
      const std::string name = r.benchmark_name();
      Total& t = totals[name.substr(0, name.find('/'))];
      t.seconds += r.cpu_accumulated_time;
      t.iterations += double(r.iterations);
    }
  }
  // Seconds per iteration, or 0 when the benchmark did not run.
  double PerIteration(const std::string& name) const {
    const auto t = totals.find(name);
    return t == totals.end() || t->second.iterations == 0 ? 0.0 : t->second.seconds / t->second.iterations;
  }
  std::map<std::string, Total> totals;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double p = reporter.PerIteration("Processor");
  const double r = reporter.PerIteration("Reference");
  if (p > 0) std::printf("processor: %.4g sample positions/s\n", kSamples / p);
  if (r > 0) std::printf("reference: %.4g sample positions/s\n", kSamples / r);
  if (p > 0 && r > 0) std::printf("ratio (processor time / reference time): %.3f\n", p / r);
  return 0;
}
