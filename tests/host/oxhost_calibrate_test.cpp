// `oxhost calibrate` run as a user runs it, over the calibration example: the
// lines it finds, the recording it writes and the document it saves.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "host/services/RecordingFile.h"
#include "tests/host/Programs.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so each one starts with its own folder. The
// helpers are static because they work only on the text or path handed to them.
struct CalibrateFixture : ::testing::Test {
  static std::string Read(const fs::path& p) { return oxtest::ReadFile(p); }
  // The slope and offset printed for a channel.
  static bool Line(const std::string& out, int channel, double& slope, double& offset) {
    // The space after the number keeps channel 2 from matching a line for channel 21, and [^\n]*
    // keeps the search from running on into another channel's line.
    const std::regex line("channel " + std::to_string(channel) + " [^\n]*\\(slope ([-0-9.e]+), offset ([-0-9.e]+)\\)");
    std::smatch m;
    // On no match slope and offset keep their old values, so callers assert the result before they
    // look at the numbers.
    if (!std::regex_search(out, m, line)) return false;
    slope = std::stod(m[1]);
    offset = std::stod(m[2]);
    return true;
  }
  // Turns a CSV file into rows of numbers. std::stod throws on a field that is not a number, so a
  // damaged table fails the test instead of being compared as zeros.
  static std::vector<std::vector<double>> Csv(const fs::path& p) {
    std::vector<std::vector<double>> rows;
    std::istringstream in(Read(p));
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
      std::vector<double> row;
      std::istringstream fields(line);
      std::string field;
      while (std::getline(fields, field, ',')) row.push_back(std::stod(field));
      rows.push_back(row);
    }
    return rows;
  }

  // Must stay above dir: members are initialised in the order they are declared, and dir is taken
  // from folder.
  oxtest::TempFolder folder;
  const fs::path dir = folder.Path();
  const std::string example = hosttest::SourcePath("host/examples/calibration.oxr").string();
  const std::string percentExample = hosttest::SourcePath("host/examples/example.oxr").string();
  // Channel numbers count from 1 here, as on any oxhost command line. --enable belongs to the set:
  // the bare calibrate command in WrongUsesAreRefused is turned away because Run Calibration is
  // disabled.
  const std::vector<std::string> channels = {"--enable",         "--channels",    "manual", "--flow-channel", "1",
                                             "--o2-channel",     "2",             "--co2-channel", "3",
                                             "--temperature-channel", "4"};
};

// Takes the first list by value, so a braced list written at the call can be extended and handed
// back. The shared channel options end up after the command's own.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// The generator's analysers: %O2 = 10 V - 0.5, %CO2 = 5 V - 0.1, with 2 mV of noise.
TEST_F(CalibrateFixture, FindsTheAnalysersLinesAndWritesARecordingThatAnalysesLikeOneInPercent) {
  const fs::path written = dir / "calibrated.oxr", saved = dir / "calibrated.oxd";
  const auto r = hosttest::RunProgram(
      "oxhost", Join({"calibrate", example, "--write", written.string(), "--save", saved.string()}, channels));
  // The output goes into the failure message because the program runs as a separate process and
  // its text is the main clue to what happened.
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("State: Calibration successful."), std::string::npos) << r.out;
  // On the generator's line a reading of 2.14 V is 10 x 2.14 - 0.5 = 20.9 % O2.
  EXPECT_NE(r.out.find("first   2 (O2)            %O2    2.14"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Finished sampling second %CO2 concentration."), std::string::npos) << r.out;
  double slope = 0, offset = 0;
  ASSERT_TRUE(Line(r.out, 2, slope, offset)) << r.out;
  // Noise keeps the fitted line from being exact, so the slope may be off by a thousandth of its
  // value: 0.01 on 10 here, 0.005 on 5 for CO2.
  EXPECT_NEAR(slope, 10.0, 0.01);
  EXPECT_NEAR(offset, -0.5, 0.01);
  ASSERT_TRUE(Line(r.out, 3, slope, offset)) << r.out;
  EXPECT_NEAR(slope, 5.0, 0.005);
  EXPECT_NEAR(offset, -0.1, 0.005);

  // The written recording: version 2, its conversions, the calibration's comments.
  const host::RecordingFile file = host::ReadRecordingFile(written);
  // Stops the test here on a wrong count, since the next line indexes the first conversion.
  ASSERT_EQ(file.conversions.size(), 2u);
  EXPECT_EQ(file.conversions[0].units, L"%O2");
  EXPECT_EQ(file.blocks.size(), 2u);
  EXPECT_EQ(file.comments.size(), 2u + 2u + 12u);  // the test block's, the gas block's, the calibration's

  // Its test block, read through the lines, gives the rows of the same gases
  // recorded in percent (the shipped example) within 0.5 % of each column's range.
  const fs::path a = dir / "a.csv", b = dir / "b.csv";
  // The written recording has two blocks and a run without --block takes the last one, so the test
  // block has to be asked for by number.
  auto run = hosttest::RunProgram("oxhost", {"analyse", written.string(), "--enable", "--block", "1", "--csv", a.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  run = hosttest::RunProgram("oxhost", {"analyse", percentExample, "--enable", "--csv", b.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto calibrated = Csv(a), percent = Csv(b);
  ASSERT_EQ(calibrated.size(), percent.size());
  // percent.front() below needs at least one row, and two empty tables would otherwise count as
  // equal.
  ASSERT_FALSE(percent.empty());
  for (std::size_t c = 0; c < percent.front().size(); ++c) {
    // The range is the largest distance from zero, not maximum minus minimum. A column peaking at
    // 20 may differ by 0.1; a column of zeros has to match exactly.
    double range = 0;
    for (const auto& row : percent) range = std::max(range, std::fabs(row[c]));
    for (std::size_t i = 0; i < percent.size(); ++i)
      EXPECT_LE(std::fabs(calibrated[i][c] - percent[i][c]), 0.005 * range) << "row " << i << " column " << c;
  }

  // The saved document holds the points: opened again, they are there.
  const auto opened = hosttest::RunProgram("oxhost", {"analyse", written.string(), "--open", saved.string(),
                                                      "--block", "1", "--save", (dir / "again.oxd").string()});
  ASSERT_EQ(opened.status, 0) << opened.err;
  // Opening and saving again must give the same bytes, so anything lost on loading shows up here.
  // Equality alone would also hold for two documents without points, hence the size check that
  // follows.
  EXPECT_EQ(Read(dir / "again.oxd"), Read(saved));
  EXPECT_GT(Read(saved).size(), 400u);  // four points of text and numbers
}

// With a 60 s second sample the recording runs out before the calibration is done. That is a
// failed run, status 1, not a wrong command line, status 2, and no recording may be left behind.
TEST_F(CalibrateFixture, ARecordingThatEndsFirstIsStoppedAndTheRunFails) {
  const fs::path written = dir / "out.oxr";
  const auto r = hosttest::RunProgram(
      "oxhost", Join({"calibrate", example, "--second-gas-sample-time", "60", "--write", written.string()}, channels));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("State: Calibration has failed."), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("oxhost: the calibration failed: Calibration has failed."), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(written));
}

TEST_F(CalibrateFixture, WrongUsesAreRefused) {
  // The message is a std::string, not a literal, because one case builds it from the example's
  // path.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {{"calibrate", example}, 1, "the module's Run Calibration command is disabled"},
      {{"calibrate", example, "--from", "1"}, 2, "the selection options apply to analyse"},
      {{"calibrate", example, "--chunk", "5"}, 2, "--chunk applies to sample"},
      {{"calibrate", example, "--csv", "x.csv"}, 2, "--csv applies to analyse and sample"},
      {{"analyse", example, "--write", "x.oxr"}, 2, "--write applies to calibrate"},
      {{"calibrate", example, "--write", example}, 2, "--write " + example + " would overwrite the recording"},
      {{"calibrate", example, "--first-gas-o2-percent", "120"}, 2, "needs a percentage from 0 to 100"},
      {{"calibrate", example, "--gas-switch-wait-time", "1.5"}, 2, "needs a whole number"},
  };
  // Each message is looked for anywhere in the error output, so the text around it may change
  // without breaking the test.
  for (const Case& c : cases) {
    const auto r = hosttest::RunProgram("oxhost", c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back() << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  const auto help = hosttest::RunProgram("oxhost", {"--help"});
  EXPECT_NE(help.out.find("oxhost calibrate RECORDING"), std::string::npos);
  EXPECT_NE(help.out.find("--second-gas-co2-percent"), std::string::npos);
}
