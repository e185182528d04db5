// oxhost run as a separate process with the module: the rows it prints and
// writes are checked against rows worked out here from the formulas, and a
// host document it saved brings its settings back when it is opened again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/FormulaRow.h"
#include "tests/host/Programs.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSamples = 45;
constexpr double kInterval = 0.1;

// The sample lines of the test recording, as text, and the floats they read as.
struct SmallRecording {
  std::string text;
  std::vector<float> flow, o2, co2, temperature;

  SmallRecording() {
    text = "oxavent-recording 1\n"
           "channel \"Flow\" \"L/s\"\nchannel \"O2\" \"%O2\"\nchannel \"CO2\" \"%CO2\"\n"
           "channel \"Temperature\" \"\xC2\xB0" "C\"\n"
           "block 0.1 " + std::to_string(kSamples) + "\n";
    for (int i = 0; i < kSamples; ++i) {
      char line[128];
      std::snprintf(line, sizeof line, "%.4f %.3f %.3f %.2f\n", -0.2 - 0.013 * (i % 7), 16.5 + 0.021 * (i % 5),
                    4.1 - 0.017 * (i % 4), 33.0 + 0.07 * (i % 3));
      text += line;
      float v[4];
      std::sscanf(line, "%f %f %f %f", &v[0], &v[1], &v[2], &v[3]);
      flow.push_back(v[0]);
      o2.push_back(v[1]);
      co2.push_back(v[2]);
      temperature.push_back(v[3]);
    }
  }

  // The row of the window [from, from + n) ending at time, weight 70 kg.
  doctest::Row Expected(int row, int from, int n, double time) const {
    doctest::Conditions k;
    k.weight = 70;
    const auto m = doctest::Means(k, flow, o2, co2, &temperature, from, n);
    return doctest::RowOf(k, m, 0, row + 1, time);
  }
};

// The CSV's header and its rows as floats.
struct Csv {
  std::string header;
  std::vector<std::vector<float>> rows;
};

Csv ParseCsv(const std::string& text) {
  Csv csv;
  std::istringstream in(text);
  std::getline(in, csv.header);
  for (std::string line; std::getline(in, line);) {
    std::vector<float> row;
    std::istringstream fields(line);
    for (std::string f; std::getline(fields, f, ',');) row.push_back(std::strtof(f.c_str(), nullptr));
    csv.rows.push_back(row);
  }
  return csv;
}

struct OxhostModuleRun : ::testing::Test {
  OxhostModuleRun() { oxtest::WriteFile(Path("small.oxr"), recording.text); }

  std::string Path(const std::string& name) const { return (folder / name).string(); }
  static std::string Read(const std::string& p) { return oxtest::ReadFile(p); }
  oxtest::ChildResult Run(std::vector<std::string> args) {
    args.insert(args.begin() + 1, Path("small.oxr"));
    return hosttest::RunProgram("oxhost", args);
  }
  // Runs and reads the CSV it wrote.
  Csv RunForRows(std::vector<std::string> args) {
    fs::remove(Path("out.csv"));
    args.insert(args.end(), {"--csv", Path("out.csv")});
    const auto r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    return ParseCsv(Read(Path("out.csv")));
  }

  SmallRecording recording;
  oxtest::TempFolder folder;
};

void ExpectRows(const Csv& csv, const std::vector<doctest::Row>& want) {
  EXPECT_EQ(csv.header, "Time (s),VE(BTPS) (L/min),VO2 (L/min),VCO2 (L/min),RER,REE (kJ/min),MET");
  ASSERT_EQ(csv.rows.size(), want.size());
  for (std::size_t r = 0; r < want.size(); ++r) {
    ASSERT_EQ(csv.rows[r].size(), 7u);
    for (std::size_t c = 0; c < 7; ++c)
      EXPECT_FLOAT_EQ(csv.rows[r][c], want[r][c + 1]) << "row " << r << " column " << c + 1;
  }
}

// Windows of 15 samples (1.5 s at 0.1 s): from the selection's start, so the
// first row ends one window after it; a part window at the end makes no row.
TEST_F(OxhostModuleRun, AnalyseAndSampleGiveTheRowsOfTheFormulas) {
  const std::vector<std::string> settings = {"--enable", "--averaging-time", "1.5", "--weight", "70"};
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<doctest::Row> rows;
  };
  const SmallRecording& s = recording;
  const Case cases[] = {
      {"the whole block", {"analyse"}, {s.Expected(0, 0, 15, 1.5), s.Expected(1, 15, 15, 3.0), s.Expected(2, 30, 15, 4.5)}},
      {"samples 10 to 44", {"analyse", "--from-sample", "10", "--to-sample", "44"},
       {s.Expected(0, 10, 15, 2.5), s.Expected(1, 25, 15, 4.0)}},
      {"seconds 0.5 to 2.5", {"analyse", "--from", "0.5", "--to", "2.5"}, {s.Expected(0, 5, 15, 2.0)}},
      {"sampled in chunks of 4", {"sample", "--chunk", "4"},
       {s.Expected(0, 0, 15, 1.5), s.Expected(1, 15, 15, 3.0), s.Expected(2, 30, 15, 4.5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), settings.begin(), settings.end());
    ExpectRows(RunForRows(args), c.rows);
  }
}

TEST_F(OxhostModuleRun, PrintsTheTableWithNamesAndUnits) {
  const auto r = Run({"analyse", "--enable", "--weight", "70", "--averaging-time", "1.5"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream out(r.out);
  std::string names, units, first;
  std::getline(out, names);
  std::getline(out, units);
  std::getline(out, first);
  for (const char* name : {"Time", "VE(BTPS)", "VO2", "VCO2", "RER", "REE", "MET"})
    EXPECT_NE(names.find(name), std::string::npos) << names;
  for (const char* unit : {"s", "L/min", "kJ/min"}) EXPECT_NE(units.find(unit), std::string::npos) << units;
  char time[16];
  std::snprintf(time, sizeof time, "%.3f", 1.5);
  EXPECT_EQ(first.find_first_not_of(' '), first.find(time)) << first;
  int lines = 0;
  for (char ch : r.out) lines += ch == '\n';
  EXPECT_EQ(lines, 5);  // names, units, three rows
}

// Without --enable the module computes nothing: the table has its columns and no rows.
TEST_F(OxhostModuleRun, ModuleOffGivesNoRows) {
  const Csv csv = RunForRows({"analyse"});
  EXPECT_EQ(csv.header, "Time (s),VE(BTPS) (L/min),VO2 (L/min),VCO2 (L/min),RER,REE (kJ/min),MET");
  EXPECT_TRUE(csv.rows.empty());
}

// The settings of a run go into the host document it saves; opened again they
// are the run's settings, until a later run changes them.
TEST_F(OxhostModuleRun, SavedHostDocumentKeepsTheSettings) {
  const SmallRecording& s = recording;
  const std::vector<doctest::Row> thirty = {s.Expected(0, 0, 30, 3.0)};
  const std::vector<doctest::Row> fifteen = {s.Expected(0, 0, 15, 1.5), s.Expected(1, 15, 15, 3.0),
                                             s.Expected(2, 30, 15, 4.5)};
  ExpectRows(RunForRows({"analyse", "--enable", "--weight", "70", "--averaging-time", "3", "--save", Path("a.oxd")}),
             thirty);
  ExpectRows(RunForRows({"analyse", "--open", Path("a.oxd")}), thirty);
  ExpectRows(RunForRows({"sample", "--open", Path("a.oxd"), "--averaging-time", "1.5", "--save", Path("b.oxd")}),
             fifteen);
  ExpectRows(RunForRows({"analyse", "--open", Path("b.oxd")}), fifteen);
  ExpectRows(RunForRows({"analyse", "--open", Path("a.oxd")}), thirty);  // a.oxd as it was

  // Saved again without changes: the same document.
  const auto r = Run({"analyse", "--open", Path("b.oxd"), "--save", Path("c.oxd")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read(Path("c.oxd")), Read(Path("b.oxd")));
}

// A broken host document ends the run naming the file and line; nothing that
// was there is overwritten.
TEST_F(OxhostModuleRun, BrokenHostDocumentsAreRefused) {
  ASSERT_EQ(Run({"analyse", "--enable", "--averaging-time", "1.5", "--save", Path("good.oxd")}).status, 0);
  const std::string good = Read(Path("good.oxd"));
  const std::string object = good.substr(good.find("object"));
  const std::string guid = object.substr(7, 38);
  std::string newer = object;
  newer.replace(newer.find(" 1 ") + 3, 10, "0207000000");  // version 7
  struct Case {
    std::string content;
    std::string message;
  };
  const Case cases[] = {
      {"", ":1: empty file, not a host document"},
      {"something else\n", ":1: not a host document"},
      {"oxavent-host-document 1\nobject {nonsense} 1 00\n", ":2: bad class GUID"},
      {"oxavent-host-document 1\n\nobject " + guid + " 1 0g\n", ":3: bad byte in the object's stream"},
      {"oxavent-host-document 1\nobject " + guid + " 1 020\n", ":2: the object's bytes are cut off"},
      {"oxavent-host-document 1\nobject {11111111-2222-3333-4444-555555555555} 1 \n",
       ":2: the object of class {11111111-2222-3333-4444-555555555555} 1: no module loaded makes it"},
      {"oxavent-host-document 1\n" + newer, ":2: the object of class " + guid + " 1 cannot be loaded (0xA0048205)"},
      {"oxavent-host-document 1\nobject " + guid + " 1 0206000000\n", ":2: the object of class " + guid + " 1 cannot be loaded"},
      {"oxavent-host-document 1\n" + object.substr(0, object.size() - 1) + "06\n", ":2: the object of class " + guid + " 1 has bytes after its end"},
  };
  std::ofstream(Path("kept.csv")) << "kept";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::ofstream(Path("broken.oxd"), std::ios::binary) << c.content;
    const auto r = Run({"analyse", "--open", Path("broken.oxd"), "--save", Path("good.oxd"), "--csv", Path("kept.csv")});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("oxhost: " + Path("broken.oxd") + c.message, 0), 0u) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(Read(Path("good.oxd")), good);
    EXPECT_EQ(Read(Path("kept.csv")), "kept");
  }
}

// Settings from a document that the calculation cannot use are kept, but the
// run says why it made no rows: every message box the module shows is printed,
// and a run without rows after a message fails and writes nothing.
TEST_F(OxhostModuleRun, UnusableStoredSettingsFailTheRunWithTheModulesMessage) {
  ASSERT_EQ(Run({"analyse", "--enable", "--averaging-time", "1.25", "--save", Path("a.oxd")}).status, 0);
  const std::string good = Read(Path("a.oxd"));
  const std::string stored = "04" "000000000000f43f";  // the double 1.25
  ASSERT_NE(good.find(stored), std::string::npos);
  struct Case {
    const char* bytes;  // the double, little-endian
    const char* shown;
  } cases[] = {{"0000000000000000", "0"},     {"000000000000f0bf", "-1"},   {"000000000000f87f", "nan"},
               {"000000000000f07f", "inf"},   {"0000000084d79741", "1e+08"}};
  std::ofstream(Path("kept.csv")) << "kept";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    std::string doc = good;
    doc.replace(doc.find(stored) + 2, 16, c.bytes);
    std::ofstream(Path("bad.oxd"), std::ios::binary) << doc;
    const auto r = Run({"analyse", "--open", Path("bad.oxd"), "--csv", Path("kept.csv"), "--save", Path("b.oxd")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("oxhost: Oxavent: The averaging time of ") + c.shown +
                         " s cannot be used: the calculation can use from 0.1 s (one sample) to 4.5 s (the whole "
                         "block).\noxhost: the module made no rows (its message is above)\n");
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(Read(Path("kept.csv")), "kept");
    EXPECT_FALSE(fs::exists(Path("b.oxd")));
  }

  // A flow channel the recording does not have: the unit check's message.
  std::string five;
  {
    std::istringstream lines(recording.text);
    bool samples = false;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("block", 0) == 0) five += "channel \"Spare\" \"L/s\"\n";
      five += line + (samples ? " 0\n" : "\n");
      samples = samples || line.rfind("block", 0) == 0;
    }
  }
  std::ofstream(Path("five.oxr"), std::ios::binary) << five;
  const auto saved = hosttest::RunProgram("oxhost", {"analyse", Path("five.oxr"), "--enable", "--averaging-time", "1.5",
                                                     "--channels", "manual", "--flow-channel", "5", "--o2-channel", "2",
                                                     "--co2-channel", "3", "--temperature-channel", "4", "--save", Path("f.oxd")});
  ASSERT_EQ(saved.status, 0) << saved.err;
  const auto r = Run({"analyse", "--open", Path("f.oxd")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "oxhost: Oxavent: Flow channel units of \"\" do not match the expected units of \"L/s\".\n"
            "oxhost: the module made no rows (its message is above)\n");
}

// The shipped example with the module enabled prints rows of plausible values.
TEST_F(OxhostModuleRun, ExampleRecordingGivesRows) {
  const auto r = hosttest::RunProgram(
      "oxhost", {"analyse", hosttest::SourcePath("host/examples/example.oxr").string(), "--enable", "--weight", "70"});
  ASSERT_EQ(r.status, 0) << r.err;
  int lines = 0;
  for (char ch : r.out) lines += ch == '\n';
  EXPECT_EQ(lines, 2 + 30);  // five minutes in windows of 10 s
}

}  // namespace
