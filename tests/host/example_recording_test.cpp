/*
 * Checks the example recordings in the source tree from two sides. One test runs the built
 * make_example program into a temporary folder and compares its output byte for byte with the
 * stored files, so a change to the generator or to a file shows up as a difference. The other
 * reads the stored example through ReadRecordingFile and checks that its channels, comments and
 * averages describe a person at rest and then exercising. The second test never runs the
 * generator, so it judges the stored file alone.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/services/RecordingFile.h"
#include "tests/host/Programs.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Mean of samples [from, to) of a channel.
double Mean(const std::vector<float>& v, int from, int to) {
  // Summing in double keeps long runs of float samples accurate. The range must not be empty,
  // since its length is the divisor.
  double sum = 0;
  for (int i = from; i < to; ++i) sum += v[std::size_t(i)];
  return sum / (to - from);
}

}  // namespace

TEST(ExampleRecording, GeneratorReproducesTheShippedFiles) {
  struct Shipped {
    const char* file;
    std::vector<std::string> options;
  };
  for (const Shipped& e : {Shipped{"example.oxr", {}}, Shipped{"calibration.oxr", {"--calibration"}}}) {
    const fs::path shipped = hosttest::SourcePath(std::string("host/examples/") + e.file);
    ASSERT_TRUE(fs::exists(shipped)) << shipped;
    const oxtest::TempFolder folder;
    const fs::path made = folder / e.file;
    std::vector<std::string> args = e.options;
    // The output path goes after the options, the order in which the program expects them.
    args.push_back(made.string());
    const auto r = hosttest::RunProgram("make_example", args);
    EXPECT_TRUE(r.exited);
    // RunProgram's child returns 127 when execv fails, so a zero also shows that the program was
    // found and started.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(oxtest::ReadFile(made), oxtest::ReadFile(shipped))
        << "run make_example " << (e.options.empty() ? "" : "--calibration ") << "host/examples/" << e.file
        << " and commit the result";
  }
  // A missing output path and an unknown option are both usage errors with status 2.
  EXPECT_EQ(hosttest::RunProgram("make_example", {}).status, 2);
  EXPECT_EQ(hosttest::RunProgram("make_example", {"--calibrate", "x"}).status, 2);
}

// Rest, then exercise, with values a person could breathe.
TEST(ExampleRecording, HoldsAPlausibleRestAndExercise) {
  const fs::path shipped = hosttest::SourcePath("host/examples/example.oxr");
  EXPECT_LT(fs::file_size(shipped), 1u << 20);
  const host::RecordingFile f = host::ReadRecordingFile(shipped);
  ASSERT_EQ(f.channels.size(), 4u);
  EXPECT_EQ(f.channels[0].units, L"L/s");
  EXPECT_EQ(f.channels[1].units, L"%O2");
  EXPECT_EQ(f.channels[2].units, L"%CO2");
  EXPECT_EQ(f.channels[3].units, L"\u00B0C");
  ASSERT_EQ(f.blocks.size(), 1u);
  const host::RecordingFileBlock& b = f.blocks[0];
  // The sample interval is in seconds: at 0.01 s, for instance, a minute would be 6000 samples.
  const int perMinute = int(60 / b.sampleInterval);
  ASSERT_GE(b.Length(), 4 * perMinute);
  ASSERT_EQ(f.comments.size(), 2u);
  EXPECT_EQ(f.comments[0].text, L"Rest");
  EXPECT_EQ(f.comments[1].text, L"Exercise");
  const int exercise = f.comments[1].position;
  // Exercise starts no earlier than two minutes in, so the first minute averaged below is rest
  // alone.
  ASSERT_GE(exercise, 2 * perMinute);

  // The first minute at rest, the last minute of exercise.
  const double restVE = -60 * Mean(b.samples[0], 0, perMinute);  // L/min
  // Flow is in litres per second and negative when breathing out, so -60 turns its mean into
  // positive litres per minute: a mean of -0.8 L/s is 48 L/min.
  const double workVE = -60 * Mean(b.samples[0], b.Length() - perMinute, b.Length());
  EXPECT_GT(restVE, 5);
  EXPECT_LT(restVE, 12);
  EXPECT_GT(workVE, 30);
  EXPECT_LT(workVE, 80);
  const double restO2 = Mean(b.samples[1], 0, perMinute), workO2 = Mean(b.samples[1], b.Length() - perMinute, b.Length());
  const double restCO2 = Mean(b.samples[2], 0, perMinute), workCO2 = Mean(b.samples[2], b.Length() - perMinute, b.Length());
  EXPECT_GT(restO2, 15);
  EXPECT_LT(restO2, 18);
  EXPECT_LT(workO2, restO2);
  EXPECT_GT(restCO2, 2.5);
  EXPECT_LT(workCO2, 6);
  EXPECT_GT(workCO2, restCO2);
  // Oxygen uptake roughly VE x (inspired - expired fraction): a quarter to a
  // third of a litre per minute at rest, a few litres in exercise.
  EXPECT_GT(restVE * (20.93 - restO2) / 100, 0.2);
  // For example, 8 L/min with 17 % oxygen breathed out gives 8 x (20.93 - 17) / 100, about 0.31
  // L/min.
  EXPECT_LT(restVE * (20.93 - restO2) / 100, 0.45);
  EXPECT_GT(workVE * (20.93 - workO2) / 100, 1.5);
  EXPECT_LT(workVE * (20.93 - workO2) / 100, 4);
  for (float t : b.samples[3]) {
    EXPECT_GT(t, 20);
    EXPECT_LT(t, 37);
  }
  // Breathing out gives negative flow, breathing in (through the valve) next to none.
  int out = 0;
  for (float v : b.samples[0]) {
    EXPECT_LT(v, 0.05f);
    // The comparison adds 1 for each sample that is clearly breathing out; flow within 0.05 L/s of
    // zero is taken as none.
    out += v < -0.05f;
  }
  EXPECT_GT(out, b.Length() / 3);
}
