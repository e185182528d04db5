/*
 * Turns the program's arguments into an Options value or throws UsageError with a message for the
 * user. A table maps each option name to a rule that parses its value and stores it at once, while
 * the parser notes which groups of options appeared. Checks that involve several options, or the
 * command, wait until all arguments are read, so options and positional arguments may come in any
 * order. Files and folders are only named here, not opened, and limits that depend on the
 * recording are not tested.
 */
#include "host/oxhost/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <functional>
#include <map>

namespace oxhost {

namespace {

// Written by hand, not generated from OptionRules: an option added, renamed or given another range
// there has to be changed here too. The defaults named in it are only stated here, not set.
const char kUsage[] =
    "usage: oxhost analyse RECORDING [options]\n"
    "       oxhost sample RECORDING [options]\n"
    "       oxhost calibrate RECORDING [settings options] [--save DOCUMENT] [--write RECORDING2]\n"
    "       oxhost --help\n"
    "\n"
    "  analyse   computes the module's result table over a selection of the recording\n"
    "  sample    plays the recording to the module as live sampling, chunk by chunk\n"
    "  calibrate runs the module's two-gas calibration while the recording plays as the\n"
    "            host's recording, and prints its points, lines and comments\n"
    "analyse and sample print the result table and can write it as CSV; all three can\n"
    "save the host document.\n"
    "RECORDING is a recording file (see host/README.md).\n"
    "\n"
    "Files:\n"
    "  --module PATH            the module library (default: Oxavent.dll beside oxhost)\n"
    "  --open DOCUMENT          opens a host document saved earlier, with its stored settings\n"
    "  --save DOCUMENT          saves the host document after a successful run\n"
    "  --csv FILE               writes the result table as CSV after a successful run\n"
    "  --write RECORDING2       calibrate: writes the recording with its comments and conversions\n"
    "\n"
    "Selection (analyse; default: the whole last block):\n"
    "  --block N                the block, counted from 1\n"
    "  --from SECONDS           start, in seconds from the start of the block\n"
    "  --to SECONDS             end, in seconds from the start of the block\n"
    "  --from-sample N          start, as a sample offset from 0\n"
    "  --to-sample N            end, as a sample offset (the sample at N is not included)\n"
    "\n"
    "Sampling (sample):\n"
    "  --chunk N                samples per channel handed over at a time (default 100)\n"
    "\n"
    "Calculation settings for the run (kept in the host document when it is saved):\n"
    "  --enable, --disable      switches the module's calculation on or off\n"
    "  --averaging-time SECONDS length of one averaging window\n"
    "  --volume-type TYPE       expired or inspired: the gas the flow channel measures\n"
    "  --pressure MMHG          barometric pressure\n"
    "  --temperature-unit UNIT  celsius, fahrenheit or kelvin, for the two temperatures\n"
    "  --air-temperature T      temperature of the inspired air\n"
    "  --breath-temperature T   temperature of the expired gas\n"
    "  --humidity F             relative humidity of the inspired air, a fraction from 0 to 1\n"
    "  --expired-humidity F     relative humidity of the expired gas, a fraction from 0 to 1\n"
    "  --inspired-o2 F          O2 fraction of the inspired air (0.2093 is 20.93 %)\n"
    "  --inspired-co2 F         CO2 fraction of the inspired air\n"
    "  --inspired-n2 F          N2 fraction of the inspired air\n"
    "  --weight KG              the subject's weight, whole kilograms\n"
    "  --relative-to-weight     gives VO2 and VCO2 per kilogram of weight\n"
    "  --absolute               gives VO2 and VCO2 as they are\n"
    "  --channels SETUP         automatic (found by their units) or manual\n"
    "  --flow-channel N         the flow channel, counted from 1 (with --channels manual)\n"
    "  --o2-channel N           the %O2 channel\n"
    "  --co2-channel N          the %CO2 channel\n"
    "  --temperature-channel N  the gas temperature channel, or none\n"
    "  --dialog                 applies these through the module's settings dialog, as a user would:\n"
    "                           each value typed into its page's field, OK pressed\n"
    "  --dialog-png DIR         the same, writing each page as DIR/TAB.png as it looks after typing\n"
    "\n"
    "Calibration settings (kept in the host document too):\n"
    "  --first-gas-flush-time S, --first-gas-sample-time S, --gas-switch-wait-time S,\n"
    "  --second-gas-flush-time S, --second-gas-sample-time S\n"
    "                           the phases, in whole seconds\n"
    "  --first-gas-o2-percent P, --first-gas-co2-percent P,\n"
    "  --second-gas-o2-percent P, --second-gas-co2-percent P\n"
    "                           the two gases, in percent\n"
    "\n"
    "Windows of the module (after the run; for sample, before sampling starts):\n"
    "  --show all|NAME[,NAME]   opens the windows: Log, Vol_VO2, Vol_VCO2, VCO2_VO2, RER_Time,\n"
    "                           REE_Time, VO2_Time, VCO2_Time or Vol_Time (any case)\n"
    "  --window-size WxH        the size of each window (default 800x600)\n"
    "  --png DIR                writes a picture of every open window as DIR/TITLE.png\n"
    "  --copy DIR               runs each open window's Copy and writes what it copied to DIR\n"
    "                           (TITLE.svg for a picture, TITLE.txt for text)\n"
    "  --print DIR              runs each open window's Print and writes what it printed as DIR/TITLE.pdf\n"
    "  --data-pad FILE          presses the Log window's \"Add to Data Pad\" and writes the host's data pad\n"
    "                           as UTF-8 tab-separated text, a line per pad row from row 0\n"
    "  --report FILE            runs Print Report after the run (with the windows opened) and writes\n"
    "                           what it printed to FILE (a PDF)\n"
    "\n"
    "Options take their value as the next argument or after '=' (--pressure=745).\n"
    "Exit status: 0 success, 1 a failed run, 2 a wrong command line.\n";

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Accepts a number only if it fills the whole text, so "745mmHg" is refused, as is a leading space
// or plus sign. from_chars ignores the locale: the decimal separator is a point everywhere. It
// also reads "inf" and "nan", hence the isfinite test, which spares the range checks in the
// callers from dealing with NaN.
double ParseNumber(const std::string& option, const std::string& text) {
  double v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  if (text.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
    throw UsageError(option + " needs a number, not " + Quoted(text));
  return v;
}

// "2.5" is refused because parsing stops at the point, before the end of the text. A number too
// large for long long comes back with an error code and is refused as well.
long long ParseWhole(const std::string& option, const std::string& text) {
  long long v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  if (text.empty() || r.ec != std::errc() || r.ptr != end)
    throw UsageError(option + " needs a whole number, not " + Quoted(text));
  return v;
}

// The value is compared as a long long before it is narrowed: 3000000000 is refused here instead
// of turning into some other int. The limit least is itself allowed, so 1 suits things counted
// from 1 and 0 suits times and offsets.
int ParseCount(const std::string& option, const std::string& text, long long least) {
  const long long v = ParseWhole(option, text);
  if (v < least || v > INT_MAX)
    throw UsageError(option + " needs a whole number from " + std::to_string(least) + ", not " + Quoted(text));
  return int(v);
}

// Both ends are allowed. The two comparisons are enough because ParseNumber has already refused
// NaN, which would pass them.
double ParsePercent(const std::string& option, const std::string& text) {
  const double v = ParseNumber(option, text);
  if (v < 0 || v > 100) throw UsageError(option + " needs a percentage from 0 to 100, not " + Quoted(text));
  return v;
}

// Both ends are allowed. A percentage typed by mistake is mostly caught here: 20.93 is refused,
// 0.2093 is taken.
double ParseFraction(const std::string& option, const std::string& text) {
  const double v = ParseNumber(option, text);
  if (v < 0 || v > 1) throw UsageError(option + " needs a fraction from 0 to 1, not " + Quoted(text));
  return v;
}

// Answers the position of the word in the list, and that number is what gets stored as the
// setting. The order of the words in a rule is therefore part of its meaning: with expired and
// inspired, "inspired" stores 1. The match is exact, including case.
int ParseWord(const std::string& option, const std::string& text, const std::vector<std::string>& words) {
  for (std::size_t i = 0; i < words.size(); ++i)
    if (text == words[i]) return int(i);
  std::string list;
  // Puts " or " before the last word and commas before the others: "celsius, fahrenheit or
  // kelvin", or "expired or inspired" for two.
  for (std::size_t i = 0; i < words.size(); ++i) list += (i ? (i + 1 == words.size() ? " or " : ", ") : "") + words[i];
  throw UsageError(option + " needs " + list + ", not " + Quoted(text));
}

// Refuses only an empty name, as left by "--png=". Whether the folder exists is not looked at
// here.
std::string Folder(const std::string& option, const std::string& text) {
  if (text.empty()) throw UsageError(option + " needs a folder");
  return text;
}

// What the parser needs to know about one option: whether it consumes a value, and how to store
// it.
struct OptionRule {
  bool takesValue;
  // Receives the option's name as typed, so that shared parsers can name it in their messages. For
  // an option without a value, the value is an empty string.
  std::function<void(Options&, const std::string& name, const std::string& value)> apply;
};

// Builds the table on the first call and hands out the same one afterwards. Blocks and channels
// are counted from 1 on the command line and from 0 in Options, hence the - 1 after ParseCount:
// "--block 3" stores 2. A rule that assigns its field simply overwrites it, so of "--pressure 740
// --pressure 745" the second counts. For the temperature channel, "none" is stored as -1, a value
// no channel number can produce, as those start at 1.
const std::map<std::string, OptionRule>& OptionRules() {
  using O = Options;
  using S = const std::string&;
  static const std::map<std::string, OptionRule> rules = {
      {"--module", {true, [](O& o, S, S v) { o.module = v; }}},
      {"--open", {true, [](O& o, S, S v) { o.openDocument = v; }}},
      {"--save", {true, [](O& o, S, S v) { o.saveDocument = v; }}},
      {"--csv", {true, [](O& o, S, S v) { o.csv = v; }}},
      {"--report", {true, [](O& o, S, S v) { o.report = v; }}},
      {"--write", {true, [](O& o, S, S v) { o.writeRecording = v; }}},
      {"--show", {true, [](O& o, S n, S v) { ParseShow(o.windows, n, v); }}},
      {"--window-size", {true, [](O& o, S n, S v) { ParseWindowSize(o.windows, n, v); }}},
      {"--png", {true, [](O& o, S n, S v) { o.windows.png = Folder(n, v); }}},
      {"--dialog", {false, [](O& o, S, S) { o.dialog = true; }}},
      {"--dialog-png",
       {true,
        [](O& o, S n, S v) {
          // Pictures of the pages exist only if the dialog is used, so this option switches it on;
          // --dialog need not be given as well.
          o.dialog = true;
          o.dialogPictures = Folder(n, v);
        }}},
      {"--copy", {true, [](O& o, S n, S v) { o.windows.copy = Folder(n, v); }}},
      {"--print", {true, [](O& o, S n, S v) { o.windows.print = Folder(n, v); }}},
      {"--data-pad", {true, [](O& o, S n, S v) {
         // Needed for "--data-pad=", whose value is empty. An empty name also stands for "not
         // asked for" in the check at the end of ParseCommandLine.
         if (v.empty()) throw UsageError(std::string(n) + " needs a file name");
         o.windows.dataPad = v;
       }}},
      {"--block", {true, [](O& o, S n, S v) { o.selection.block = ParseCount(n, v, 1) - 1; }}},
      {"--from", {true, [](O& o, S n, S v) { o.selection.from = ParseNumber(n, v); }}},
      {"--to", {true, [](O& o, S n, S v) { o.selection.to = ParseNumber(n, v); }}},
      {"--from-sample", {true, [](O& o, S n, S v) { o.selection.from = ParseCount(n, v, 0); }}},
      {"--to-sample", {true, [](O& o, S n, S v) { o.selection.to = ParseCount(n, v, 0); }}},
      {"--chunk", {true, [](O& o, S n, S v) { o.chunk = ParseCount(n, v, 1); }}},
      {"--enable", {false, [](O& o, S, S) { o.settings.enabled = true; }}},
      {"--disable", {false, [](O& o, S, S) { o.settings.enabled = false; }}},
      {"--averaging-time",
       {true,
        [](O& o, S n, S v) {
          const double t = ParseNumber(n, v);
          // Zero is refused along with negative values, as a window needs some length; 0.5 is
          // allowed.
          if (!(t > 0)) throw UsageError(n + " needs a number of seconds above 0, not " + Quoted(v));
          o.settings.averagingTime = t;
        }}},
      {"--volume-type",
       {true, [](O& o, S n, S v) { o.settings.volumeType = ParseWord(n, v, {"expired", "inspired"}); }}},
      {"--pressure",
       {true,
        [](O& o, S n, S v) {
          const double p = ParseNumber(n, v);
          // Zero is refused too, so a pressure given here is above 0 whenever it reaches the
          // settings.
          if (!(p > 0)) throw UsageError(n + " needs a pressure above 0 mmHg, not " + Quoted(v));
          o.settings.pressure = p;
        }}},
      {"--temperature-unit",
       {true,
        [](O& o, S n, S v) {
          // Stores 0, 1 or 2 in the order of the list. The two temperatures are stored as typed,
          // without conversion, so the unit may come before or after them.
          o.settings.temperatureUnit = ParseWord(n, v, {"celsius", "fahrenheit", "kelvin"});
        }}},
      {"--air-temperature", {true, [](O& o, S n, S v) { o.settings.airTemperature = ParseNumber(n, v); }}},
      {"--breath-temperature", {true, [](O& o, S n, S v) { o.settings.breathTemperature = ParseNumber(n, v); }}},
      {"--humidity", {true, [](O& o, S n, S v) { o.settings.humidity = ParseFraction(n, v); }}},
      {"--expired-humidity", {true, [](O& o, S n, S v) { o.settings.expiredHumidity = ParseFraction(n, v); }}},
      {"--inspired-o2", {true, [](O& o, S n, S v) { o.settings.inspiredO2Fraction = ParseFraction(n, v); }}},
      {"--inspired-co2", {true, [](O& o, S n, S v) { o.settings.inspiredCO2Fraction = ParseFraction(n, v); }}},
      {"--inspired-n2", {true, [](O& o, S n, S v) { o.settings.inspiredN2Fraction = ParseFraction(n, v); }}},
      {"--weight", {true, [](O& o, S n, S v) { o.settings.weight = ParseCount(n, v, 0); }}},
      {"--relative-to-weight", {false, [](O& o, S, S) { o.settings.relativeToWeight = true; }}},
      {"--absolute", {false, [](O& o, S, S) { o.settings.relativeToWeight = false; }}},
      {"--channels", {true, [](O& o, S n, S v) { o.settings.channelSetup = ParseWord(n, v, {"automatic", "manual"}); }}},
      {"--flow-channel", {true, [](O& o, S n, S v) { o.settings.flowChannel = ParseCount(n, v, 1) - 1; }}},
      {"--o2-channel", {true, [](O& o, S n, S v) { o.settings.o2Channel = ParseCount(n, v, 1) - 1; }}},
      {"--co2-channel", {true, [](O& o, S n, S v) { o.settings.co2Channel = ParseCount(n, v, 1) - 1; }}},
      {"--temperature-channel",
       {true,
        [](O& o, S n, S v) { o.settings.temperatureChannel = v == "none" ? -1 : ParseCount(n, v, 1) - 1; }}},
      {"--first-gas-flush-time", {true, [](O& o, S n, S v) { o.settings.firstGasFlushTime = ParseCount(n, v, 0); }}},
      {"--first-gas-sample-time", {true, [](O& o, S n, S v) { o.settings.firstGasSampleTime = ParseCount(n, v, 0); }}},
      {"--gas-switch-wait-time", {true, [](O& o, S n, S v) { o.settings.gasSwitchWaitTime = ParseCount(n, v, 0); }}},
      {"--second-gas-flush-time", {true, [](O& o, S n, S v) { o.settings.secondGasFlushTime = ParseCount(n, v, 0); }}},
      {"--second-gas-sample-time",
       {true, [](O& o, S n, S v) { o.settings.secondGasSampleTime = ParseCount(n, v, 0); }}},
      {"--first-gas-o2-percent", {true, [](O& o, S n, S v) { o.settings.firstGasO2Percent = ParsePercent(n, v); }}},
      {"--first-gas-co2-percent", {true, [](O& o, S n, S v) { o.settings.firstGasCO2Percent = ParsePercent(n, v); }}},
      {"--second-gas-o2-percent", {true, [](O& o, S n, S v) { o.settings.secondGasO2Percent = ParsePercent(n, v); }}},
      {"--second-gas-co2-percent",
       {true, [](O& o, S n, S v) { o.settings.secondGasCO2Percent = ParsePercent(n, v); }}},
  };
  return rules;
}

}  // namespace

// Names each settings field that a rule in OptionRules can fill. A new setting has to be added
// here as well, or a command line that gives only that one would count as giving none.
bool SettingsOptions::Any() const {
  return enabled || averagingTime || volumeType || pressure || temperatureUnit || airTemperature ||
         breathTemperature || humidity || expiredHumidity || inspiredO2Fraction || inspiredCO2Fraction ||
         inspiredN2Fraction || weight || relativeToWeight || channelSetup || flowChannel || o2Channel ||
         co2Channel || temperatureChannel || firstGasFlushTime || firstGasSampleTime || gasSwitchWaitTime ||
         secondGasFlushTime || secondGasSampleTime || firstGasO2Percent || firstGasCO2Percent ||
         secondGasO2Percent || secondGasCO2Percent;
}

const char* UsageText() { return kUsage; }

// Works in two passes: the loop sorts the arguments into options and positional ones and applies
// the options, then the command is settled and the combinations are checked. An error in a single
// option is thus reported before a wrong command. Options is returned only when all checks pass,
// or early for help.
Options ParseCommandLine(const std::vector<std::string>& args) {
  Options o;
  std::vector<std::string> positional;
  // These remember which options were typed, because the stored values cannot tell: --from and
  // --from-sample fill the same field, and a chunk size equal to the default looks like none
  // given.
  bool seconds = false, samples = false, selection = false, chunk = false, csv = false, write = false;
  bool help = false, optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument and a lone "-" count as positional, as does everything after "--". A
    // recording whose name begins with a dash can be given that way: oxhost analyse -- -run1.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Only noted, so the remaining arguments are still read and an unknown option after --help is
    // still an error.
    if (arg == "--help" || arg == "-h") {
      help = true;
      continue;
    }
    const std::size_t eq = arg.find('=');
    // Only the first '=' divides: "--csv=a=b.csv" names the file a=b.csv. Without one, eq is npos
    // and substr takes the whole argument.
    const std::string name = arg.substr(0, eq);
    const auto rule = OptionRules().find(name);
    if (rule == OptionRules().end()) throw UsageError("unknown option " + name);
    std::string value;
    if (rule->second.takesValue) {
      // An empty value after '=' is passed on as it is. The number, word and folder parsers refuse
      // it, while the rules that merely copy a file name keep it.
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        // Takes the next argument whatever it looks like and steps over it. This makes negative
        // values possible, as in "--air-temperature -5", but "--csv --save" also names a file
        // called --save.
        value = args[++i];
      } else {
        throw UsageError(name + " needs a value");
      }
    } else if (eq != std::string::npos) {
      // "--enable=0" is an error, not a way of saying --disable.
      throw UsageError(name + " takes no value");
    }
    rule->second.apply(o, name, value);
    // The flags add up over all arguments, so one option of a group anywhere on the line is enough
    // to set it. An option that joins a group has to be named here too.
    seconds |= name == "--from" || name == "--to";
    samples |= name == "--from-sample" || name == "--to-sample";
    selection |= name == "--block" || name == "--from" || name == "--to" || name == "--from-sample" ||
                 name == "--to-sample";
    chunk |= name == "--chunk";
    csv |= name == "--csv";
    write |= name == "--write";
  }
  // Comes before the look at the positional arguments, so "oxhost --help" works without a command
  // and "oxhost analyse --help" without a recording.
  if (help) {
    o.command = Command::Help;
    return o;
  }
  if (positional.empty()) throw UsageError("no command; give analyse, sample or calibrate");
  const std::string& command = positional[0];
  if (command == "analyse" || command == "analyze") {
    o.command = Command::Analyse;
  } else if (command == "sample") {
    o.command = Command::Sample;
  } else if (command == "calibrate") {
    o.command = Command::Calibrate;
  } else if (command == "help") {
    // Returns before the recording is asked for, and any further positional arguments are ignored.
    o.command = Command::Help;
    return o;
  } else {
    throw UsageError("unknown command " + Quoted(command) + "; give analyse, sample or calibrate");
  }
  if (positional.size() < 2) throw UsageError(command + " needs a recording file");
  // The message quotes the first surplus argument, often a piece of a file name with spaces that
  // was not quoted in the shell.
  if (positional.size() > 2) throw UsageError("unexpected argument " + Quoted(positional[2]));
  o.recording = positional[1];
  // Possible because an empty argument is taken as positional by the loop.
  if (o.recording.empty()) throw UsageError("the recording file name is empty");
  // Both pairs write to the same two fields, so a mixture such as --from 2 --to-sample 500 would
  // leave one number to be read in the wrong unit.
  if (seconds && samples) throw UsageError("give the selection in seconds or in samples, not both");
  // Tells the reader of the selection what from and to count. With neither pair given it is false
  // and both ends are unset.
  o.selection.inSamples = samples;
  // Only seconds can fail here, as ParseCount already refuses negative sample offsets.
  if (o.selection.from && *o.selection.from < 0) throw UsageError("--from needs a time of 0 or more");
  // A start that was not given counts as 0, so "--to 0" alone is refused, and so is a start equal
  // to the end, such as 5 and 5. The test is written as "not less than" to cover equality. When
  // only a start is given there is nothing to compare it with here.
  if (o.selection.to && !(o.selection.from.value_or(0) < *o.selection.to))
    throw UsageError("the selection is empty: its start is not before its end");
  // An option the command would not use is refused, not silently dropped, so that nobody takes a
  // result over the whole recording for one over a selection. The checks below follow the same
  // rule.
  if (o.command == Command::Sample && selection)
    throw UsageError("the selection options apply to analyse; sample plays the whole recording");
  if (o.command == Command::Analyse && chunk) throw UsageError("--chunk applies to sample");
  if (o.command == Command::Calibrate) {
    if (selection) throw UsageError("the selection options apply to analyse; calibrate plays the whole recording");
    if (chunk) throw UsageError("--chunk applies to sample");
    if (csv) throw UsageError("--csv applies to analyse and sample; calibrate makes no result table");
    // Covers whatever the window options' own Any reports, the data pad's prerequisite below being
    // a separate matter.
    if (o.windows.Any()) throw UsageError("the window options apply to analyse and sample");
    if (!o.report.empty()) throw UsageError("--report applies to analyse and sample");
  } else if (write) {
    throw UsageError("--write applies to calibrate");
  }
  // The button that fills the data pad is in the Log window, so that window must be among those
  // opened. The names are compared with exactly "Log", so ParseShow has to store that spelling
  // whichever case was typed.
  if (!o.windows.dataPad.empty() && !o.windows.showAll &&
      std::find(o.windows.show.begin(), o.windows.show.end(), "Log") == o.windows.show.end())
    throw UsageError("--data-pad needs the Log window open (--show Log or --show all)");
  return o;
}

}  // namespace oxhost
