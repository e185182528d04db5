// Reading a long recording file: one hour at 1 kHz of flow, %O2, %CO2 and
// temperature (breathing at rest, then exercising), written once with the
// recording writer and read with the host's reader, against a reference pass
// over the same bytes that reads them in the same pieces, splits them on
// blanks and line ends and parses each number into one of four float arrays,
// with no checks. Prints the rate of both in MB/s and the ratio of their times
// (reader / reference).
//
//   bench_recording [--keep FILE] [benchmark flags]
//
// --keep FILE writes the hour's file to FILE and leaves it there (otherwise it
// goes to the temporary folder and is removed at the end).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/services/RecordingFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSamples = 3600 * 1000;  // one hour at 1 kHz
constexpr double kInterval = 0.001;    // s
constexpr int kChannels = 4;
constexpr std::size_t kPiece = std::size_t(1) << 20;  // what the reader reads at a time

fs::path gFile;
std::uintmax_t gBytes = 0;
std::size_t gStart = 0;  // offset of the first sample line

// splitmix64: the same noise on every run.
class Noise {
 public:
  double Next() {  // uniform in [-1, 1)
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return double(z >> 11) / 4503599627370496.0 - 1.0;
  }

 private:
  std::uint64_t state_ = 20260101;
};

double Mix(double rest, double work, double s) { return rest + (work - rest) * s; }

// Half an hour at rest, then a ramp over a minute to exercise: breaths of
// varying length and volume, the chamber's gases and the gas temperature
// following with a lag, and sensor noise. Every value as the sensor gives it,
// not rounded.
host::RecordingFile MakeHour() {
  host::RecordingFile f;
  f.channels = {{L"Flow", L"L/s"}, {L"O2", L"%O2"}, {L"CO2", L"%CO2"}, {L"Temperature", L"\u00B0C"}};
  host::RecordingFileBlock block;
  block.sampleInterval = kInterval;
  block.samples.resize(kChannels);
  for (auto& column : block.samples) column.reserve(kSamples);
  const double rest = 1800, ramp = 60, delay = 10;
  const auto intensity = [&](double t) {
    const double x = (t - rest) / ramp;
    return x <= 0 ? 0.0 : x >= 1 ? 1.0 : x * x * (3 - 2 * x);
  };
  Noise noise;
  double breathStart = 0, breathLength = 0, breathOut = 1, peakFlow = 0;
  for (int i = 0; i < kSamples; ++i) {
    const double t = i * kInterval;
    if (t >= breathStart + breathLength) {
      breathStart += breathLength;
      const double s = intensity(breathStart);
      breathLength = Mix(5.0, 2.4, s) * (1 + 0.06 * noise.Next());
      const double volume = Mix(0.6, 2.0, s) * (1 + 0.10 * noise.Next());
      breathOut = 0.55 * breathLength;
      peakFlow = 1.5 * volume / breathOut;
    }
    const double u = (t - breathStart) / breathOut;
    const double ripple = u < 1 ? 4 * u * (1 - u) : 0;
    const double g = intensity(t - delay);
    block.samples[0].push_back(float(-peakFlow * ripple + 0.004 * noise.Next()));
    block.samples[1].push_back(float(Mix(16.9, 16.1, g) - 0.04 * ripple + 0.015 * noise.Next()));
    block.samples[2].push_back(float(Mix(3.5, 4.6, g) + 0.04 * ripple + 0.015 * noise.Next()));
    block.samples[3].push_back(float(Mix(27.0, 29.5, intensity(t - 3 * delay)) + 0.03 * noise.Next()));
  }
  f.blocks.push_back(std::move(block));
  f.comments = {{0, 0, -1, L"Rest"}, {0, int(rest / kInterval), -1, L"Exercise"}};
  return f;
}

void Reader(benchmark::State& state) {
  for (auto _ : state) {
    const host::RecordingFile f = host::ReadRecordingFile(gFile);
    if (f.blocks.size() != 1 || f.blocks[0].Length() != kSamples) state.SkipWithError("wrong content");
    benchmark::DoNotOptimize(f.blocks[0].samples[0].data());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(gBytes));
}

// The least a reader of these bytes must do: read them and parse every
// number. A word that is not a number (a comment line) is passed over.
void Reference(benchmark::State& state) {
  const auto buffer = std::make_unique<char[]>(kPiece);
  for (auto _ : state) {
    std::vector<float> columns[kChannels];
    for (auto& c : columns) c.reserve(kSamples);
    const int fd = ::open(gFile.c_str(), O_RDONLY);
    ::lseek(fd, off_t(gStart), SEEK_SET);
    std::size_t kept = 0;  // bytes of a cut-off number at the buffer's start
    int channel = 0;
    for (;;) {
      const ssize_t got = ::read(fd, buffer.get() + kept, kPiece - kept);
      if (got <= 0) break;
      const char* p = buffer.get();
      const char* end = p + kept + std::size_t(got);
      const char* last = end;
      while (last > p && last[-1] != '\n') --last;  // whole lines only
      while (p < last) {
        while (p < last && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
        if (p == last) break;
        float v;
        const auto r = std::from_chars(p, last, v);
        if (r.ptr == p) {
          while (p < last && *p != ' ' && *p != '\n') ++p;
          continue;
        }
        columns[channel].push_back(v);
        channel = channel + 1 == kChannels ? 0 : channel + 1;
        p = r.ptr;
      }
      kept = std::size_t(end - last);
      std::memmove(buffer.get(), last, kept);
    }
    ::close(fd);
    if (columns[kChannels - 1].size() != std::size_t(kSamples)) state.SkipWithError("wrong count");
    benchmark::DoNotOptimize(columns[0].data());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(gBytes - gStart));
}

BENCHMARK(Reader)->Unit(benchmark::kMillisecond);
BENCHMARK(Reference)->Unit(benchmark::kMillisecond);

// Adds up the CPU seconds and iterations of each benchmark over its
// repetitions, for the closing lines.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0) continue;
      const std::string name = r.benchmark_name();
      Total& t = totals_[name.substr(0, name.find('/'))];
      t.seconds += r.cpu_accumulated_time;
      t.iterations += double(r.iterations);
    }
  }
  // Seconds per iteration, or 0 when the benchmark did not run.
  double PerIteration(const std::string& name) const {
    const auto t = totals_.find(name);
    return t == totals_.end() || t->second.iterations == 0 ? 0.0 : t->second.seconds / t->second.iterations;
  }

 private:
  struct Total {
    double seconds = 0;
    double iterations = 0;
  };
  std::map<std::string, Total> totals_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bool keep = false;
  if (argc == 3 && std::strcmp(argv[1], "--keep") == 0) {
    gFile = argv[2];
    keep = true;
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: bench_recording [--keep FILE] [benchmark flags]\n");
    return 2;
  } else {
    gFile = fs::temp_directory_path() / ("bench_recording-" + std::to_string(::getpid()) + ".oxr");
  }
  try {
    host::WriteRecordingFile(gFile, MakeHour());
    gBytes = fs::file_size(gFile);
    // The samples start after the block line.
    std::FILE* in = std::fopen(gFile.c_str(), "rb");
    char line[256];
    while (in && std::fgets(line, sizeof line, in) && std::strncmp(line, "block ", 6) != 0) {
    }
    gStart = in ? std::size_t(std::ftell(in)) : 0;
    if (in) std::fclose(in);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_recording: %s\n", e.what());
    return 1;
  }
  std::printf("recording: %s, %.1f MB, %d samples of %d channels (%.1f MB of samples)\n", gFile.c_str(),
              double(gBytes) / 1e6, kSamples, kChannels, double(kSamples) * kChannels * sizeof(float) / 1e6);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (!keep) fs::remove(gFile);
  const double a = reporter.PerIteration("Reader");
  const double b = reporter.PerIteration("Reference");
  if (a > 0) std::printf("reader: %.1f MB/s\n", double(gBytes) / a / 1e6);
  if (b > 0) std::printf("reference: %.1f MB/s\n", double(gBytes - gStart) / b / 1e6);
  if (a > 0 && b > 0) std::printf("ratio (reader time / reference time): %.3f\n", a / b);
  return 0;
}
