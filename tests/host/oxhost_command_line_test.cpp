/*
 * Checks how oxhost turns its arguments into Options, and how the selection in them is then fitted
 * to a recording. Parsing needs no recording, so it can refuse only what is wrong in itself, such
 * as an end that is not after the start. ResolveSelection works on the parsed selection together
 * with the recording's blocks and finds limits that depend on the data. Both report a wrong
 * command line by throwing UsageError, whose text the tests match in part.
 */
#include <gtest/gtest.h>

#include "host/oxhost/CommandLine.h"
#include "host/oxhost/Selection.h"

using oxhost::Command;
using oxhost::Options;
using oxhost::ParseCommandLine;
using oxhost::UsageError;

namespace {

// Lets the tests pass a braced list of words. A UsageError goes straight through to the caller.
Options Parse(std::vector<std::string> args) { return ParseCommandLine(args); }

}  // namespace

// A selection value that was not given stays unset instead of becoming 0, so the code that
// resolves it can tell a missing start from a start at 0.
TEST(OxhostCommandLine, CommandsFilesAndDefaults) {
  Options o = Parse({"analyse", "rec.oxr"});
  EXPECT_EQ(o.command, Command::Analyse);
  EXPECT_EQ(o.recording, "rec.oxr");
  EXPECT_TRUE(o.module.empty());
  EXPECT_TRUE(o.csv.empty());
  EXPECT_FALSE(o.selection.block);
  EXPECT_FALSE(o.selection.from);
  EXPECT_FALSE(o.selection.to);
  EXPECT_EQ(o.chunk, 100);
  EXPECT_FALSE(o.settings.Any());

  // Options may stand before, between and after the two bare words: the first bare word is the
  // command, the second the recording. A value may follow its option as the next word or after an
  // equals sign.
  o = Parse({"--csv", "out.csv", "sample", "--module=lib/Ox.dll", "rec.oxr", "--chunk", "64", "--save=doc.oxd",
             "--open", "old.oxd"});
  EXPECT_EQ(o.command, Command::Sample);
  EXPECT_EQ(o.recording, "rec.oxr");
  EXPECT_EQ(o.module, "lib/Ox.dll");
  EXPECT_EQ(o.csv, "out.csv");
  EXPECT_EQ(o.saveDocument, "doc.oxd");
  EXPECT_EQ(o.openDocument, "old.oxd");
  EXPECT_EQ(o.chunk, 64);

  // Help needs neither a command nor a recording, and it takes over when a command was given as
  // well.
  EXPECT_EQ(Parse({"--help"}).command, Command::Help);
  EXPECT_EQ(Parse({"analyse", "x", "-h"}).command, Command::Help);
  EXPECT_THROW(Parse({"--help", "--bogus"}), UsageError);  // reported even with --help
}

TEST(OxhostCommandLine, SelectionInSecondsOrSamples) {
  Options o = Parse({"analyse", "r", "--block", "2", "--from", "12.5", "--to", "60"});
  EXPECT_EQ(*o.selection.block, 1);  // counted from 1 on the command line
  EXPECT_FALSE(o.selection.inSamples);
  EXPECT_EQ(*o.selection.from, 12.5);
  EXPECT_EQ(*o.selection.to, 60);
  // A start of 0 counts as given. from and to hold either seconds or sample numbers, and inSamples
  // tells which, so it has to be read along with them.
  o = Parse({"analyse", "r", "--from-sample", "0", "--to-sample", "250"});
  EXPECT_TRUE(o.selection.inSamples);
  EXPECT_EQ(*o.selection.from, 0);
  EXPECT_EQ(*o.selection.to, 250);
}

TEST(OxhostCommandLine, SettingsForTheRun) {
  // Words become the numbers the settings use: inspired is 1, kelvin is 2 and manual is 1.
  // Channels 1 to 4 become 0 to 3.
  const Options o =
      Parse({"analyse", "r", "--enable", "--averaging-time", "15", "--volume-type", "inspired", "--pressure", "745.5",
             "--temperature-unit", "kelvin", "--air-temperature", "296.15", "--breath-temperature=308",
             "--humidity", "0.4", "--expired-humidity", "1", "--inspired-o2", "0.2094", "--inspired-co2", "0.0004",
             "--inspired-n2", "0.7902", "--weight", "72", "--relative-to-weight", "--channels", "manual",
             "--flow-channel", "1", "--o2-channel", "2", "--co2-channel", "3", "--temperature-channel", "4"});
  const oxhost::SettingsOptions& s = o.settings;
  EXPECT_TRUE(s.Any());
  EXPECT_EQ(*s.enabled, true);
  EXPECT_EQ(*s.averagingTime, 15);
  EXPECT_EQ(*s.volumeType, 1);
  EXPECT_EQ(*s.pressure, 745.5);
  EXPECT_EQ(*s.temperatureUnit, 2);
  EXPECT_EQ(*s.airTemperature, 296.15);
  EXPECT_EQ(*s.breathTemperature, 308);
  EXPECT_EQ(*s.humidity, 0.4);
  EXPECT_EQ(*s.expiredHumidity, 1);
  EXPECT_EQ(*s.inspiredO2Fraction, 0.2094);
  EXPECT_EQ(*s.inspiredCO2Fraction, 0.0004);
  EXPECT_EQ(*s.inspiredN2Fraction, 0.7902);
  EXPECT_EQ(*s.weight, 72);
  EXPECT_EQ(*s.relativeToWeight, true);
  EXPECT_EQ(*s.channelSetup, 1);
  EXPECT_EQ(*s.flowChannel, 0);  // host indices from 0
  EXPECT_EQ(*s.o2Channel, 1);
  EXPECT_EQ(*s.co2Channel, 2);
  EXPECT_EQ(*s.temperatureChannel, 3);

  // A switch turned off is still a value that was given, so enabled holds false here and is not
  // unset. For the temperature channel, none is stored as -1, which cannot clash with an index
  // from 0.
  const Options later = Parse({"analyse", "r", "--enable", "--disable", "--relative-to-weight", "--absolute",
                               "--temperature-channel", "none", "--volume-type", "expired", "--channels",
                               "automatic"});
  EXPECT_EQ(*later.settings.enabled, false);  // the last one given holds
  EXPECT_EQ(*later.settings.relativeToWeight, false);
  EXPECT_EQ(*later.settings.temperatureChannel, -1);
  EXPECT_EQ(*later.settings.volumeType, 0);
  EXPECT_EQ(*later.settings.channelSetup, 0);
}

// Each message names the option or the word at fault, so these cases fix what the user reads as
// well as the refusal.
TEST(OxhostCommandLine, WrongCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Some values look like numbers but cannot be used: 7e400 is beyond the largest double, about
  // 1.8e308, and 99999999999 does not fit a 32-bit int. "--to 0" is empty because the start
  // defaults to 0. A chunk of 10 is a good number but is refused with analyse.
  const Case cases[] = {
      {{}, "no command"},
      {{"--csv", "x.csv"}, "no command"},
      {{"analyze-all", "r"}, "unknown command \"analyze-all\""},
      {{"analyse"}, "analyse needs a recording file"},
      {{"analyse", ""}, "file name is empty"},
      {{"analyse", "r", "s"}, "unexpected argument \"s\""},
      {{"analyse", "r", "--bogus"}, "unknown option --bogus"},
      {{"analyse", "r", "--bogus=1"}, "unknown option --bogus"},
      {{"analyse", "r", "--csv"}, "--csv needs a value"},
      {{"analyse", "r", "--enable=yes"}, "--enable takes no value"},
      {{"analyse", "r", "--pressure", "high"}, "--pressure needs a number, not \"high\""},
      {{"analyse", "r", "--pressure", "0"}, "--pressure needs a pressure above 0"},
      {{"analyse", "r", "--pressure", "nan"}, "--pressure needs a number"},
      {{"analyse", "r", "--pressure", "7e400"}, "--pressure needs a number"},
      {{"analyse", "r", "--averaging-time", "-5"}, "above 0"},
      {{"analyse", "r", "--averaging-time="}, "needs a number, not \"\""},
      {{"analyse", "r", "--humidity", "45"}, "--humidity needs a fraction from 0 to 1, not \"45\""},
      {{"analyse", "r", "--inspired-o2", "-0.1"}, "fraction from 0 to 1"},
      {{"analyse", "r", "--weight", "70.5"}, "--weight needs a whole number, not \"70.5\""},
      {{"analyse", "r", "--weight", "-1"}, "from 0"},
      {{"analyse", "r", "--flow-channel", "0"}, "--flow-channel needs a whole number from 1"},
      {{"analyse", "r", "--temperature-channel", "off"}, "--temperature-channel needs a whole number"},
      {{"analyse", "r", "--volume-type", "both"}, "--volume-type needs expired or inspired, not \"both\""},
      {{"analyse", "r", "--temperature-unit", "C"}, "needs celsius, fahrenheit or kelvin"},
      {{"analyse", "r", "--channels", "auto"}, "needs automatic or manual"},
      {{"analyse", "r", "--block", "0"}, "--block needs a whole number from 1"},
      {{"analyse", "r", "--block", "99999999999"}, "--block needs a whole number from 1"},
      {{"analyse", "r", "--from", "5", "--to-sample", "9"}, "in seconds or in samples, not both"},
      {{"analyse", "r", "--from", "10", "--to", "10"}, "the selection is empty"},
      {{"analyse", "r", "--to", "0"}, "the selection is empty"},
      {{"analyse", "r", "--from", "-1"}, "--from needs a time of 0 or more"},
      {{"analyse", "r", "--from-sample", "-1"}, "from 0"},
      {{"analyse", "r", "--chunk", "10"}, "--chunk applies to sample"},
      {{"sample", "r", "--chunk", "0"}, "--chunk needs a whole number from 1"},
      {{"sample", "r", "--from", "3"}, "the selection options apply to analyse"},
  };
  for (const Case& c : cases) {
    // The words are joined only to label a failure, so the case can be told from the others in the
    // loop.
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    try {
      ParseCommandLine(c.args);
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test too.
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// After the double dash a word that begins with dashes is taken as a file name, so such a
// recording can still be named.
TEST(OxhostCommandLine, ArgumentsAfterDoubleDashAreNotOptions) {
  const Options o = Parse({"analyse", "--", "--odd-name.oxr"});
  EXPECT_EQ(o.recording, "--odd-name.oxr");
}

TEST(OxhostSelection, ResolvedOverTheRecording) {
  // Block 1 holds 50 samples at 0.1 s, so 5 s; block 2 holds 200 at 0.05 s, so 10 s. The intervals
  // differ so that a time converted with the wrong block's interval gives a wrong sample number.
  host::RecordingFile f;
  f.channels = {{L"F", L"L/s"}};
  f.blocks.resize(2);
  f.blocks[0].sampleInterval = 0.1;
  f.blocks[0].samples = {std::vector<float>(50)};
  f.blocks[1].sampleInterval = 0.05;
  f.blocks[1].samples = {std::vector<float>(200)};  // 10 s

  // block counts from 0, unlike the command line. start is the first sample taken and end is one
  // past the last.
  struct Case {
    std::vector<std::string> args;
    int block, start, end;
  };
  // Without --block the last block is used. A time between two samples moves up to the next one:
  // 1.01 / 0.05 = 20.2 gives 21, and 0.35 / 0.1 = 3.5 gives 4. A time that falls on a sample stays
  // there: 1 / 0.05 = 20.
  const Case good[] = {
      {{}, 1, 0, 200},
      {{"--block", "1"}, 0, 0, 50},
      {{"--from", "1"}, 1, 20, 200},
      {{"--from", "1", "--to", "2"}, 1, 20, 40},
      {{"--from", "1.01", "--to", "1.99"}, 1, 21, 40},  // samples at 1.05 s up to 1.95 s
      {{"--to", "10"}, 1, 0, 200},
      {{"--block", "1", "--to", "0.35"}, 0, 0, 4},
      {{"--from-sample", "5", "--to-sample", "7"}, 1, 5, 7},
      {{"--from-sample", "199"}, 1, 199, 200},
      {{"--to-sample", "200"}, 1, 0, 200},
  };
  for (const Case& c : good) {
    std::vector<std::string> args = {"analyse", "r"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The label is the first option and its value. The size checks keep the case without options
    // from reading past the end.
    SCOPED_TRACE(args.size() > 2 ? args[2] + " " + (args.size() > 3 ? args[3] : "") : "none");
    const oxhost::Selection s = oxhost::ResolveSelection(Parse(args).selection, f);
    EXPECT_EQ(s.block, c.block);
    EXPECT_EQ(s.start, c.start);
    EXPECT_EQ(s.end, c.end);
  }

  struct Bad {
    std::vector<std::string> args;
    const char* message;
  };
  // The messages count blocks from 1, as the user does. An end of 10 s is allowed because it is
  // one past the last sample, but a start of 10 s is sample 200 of 200 and leaves nothing.
  const Bad bad[] = {
      {{"--block", "3"}, "--block 3: the recording has 2 blocks"},
      {{"--to", "10.5"}, "--to 10.5 s: block 2 lasts 10 s"},
      {{"--from", "10"}, "holds no sample of block 2"},
      {{"--to-sample", "201"}, "--to-sample 201: block 2 has 200 samples"},
      {{"--from-sample", "200"}, "holds no sample"},
  };
  for (const Bad& c : bad) {
    std::vector<std::string> args = {"analyse", "r"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.message);
    try {
      oxhost::ResolveSelection(Parse(args).selection, f);
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}
