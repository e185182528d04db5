// oxhost --dialog: the settings options typed into the module's settings
// dialog as a user would, giving the same rows as the settings stream.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/host/Programs.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Cuts at spaces and knows no quotes, so no option value, paths included, may contain a space.
// Several spaces in a row give no empty words.
std::vector<std::string> Split(const std::string& words) {
  std::vector<std::string> out;
  std::string w;
  // The added space ends the last word, which would otherwise never be stored.
  for (char c : words + " ") {
    if (c != ' ') {
      w += c;
    } else if (!w.empty()) {
      out.push_back(w);
      w.clear();
    }
  }
  return out;
}

struct DialogRun : ::testing::Test {
  // Both ways of running share the same arguments and differ only in the --dialog at the end, so a
  // difference in the results comes from the way the settings were entered.
  oxtest::ChildResult Run(const std::string& options, bool dialog) {
    std::vector<std::string> args = {"analyse", example};
    for (const std::string& a : Split(options)) args.push_back(a);
    if (dialog) args.push_back("--dialog");
    return hosttest::RunProgram("oxhost", args);
  }
  oxtest::TempFolder folder;
  const std::string example = hosttest::SourcePath("host/examples/example.oxr").string();
};

// Values with the digits the fields keep: the same rows either way.
TEST_F(DialogRun, SameRowsAsTheSettingsStream) {
  // The sets are spread over the dialog's pages, and the last one leaves the module off, so the
  // two ways are also compared when it has nothing to compute.
  const char* const sets[] = {
      "--enable --weight 70",
      "--enable --averaging-time 20 --pressure 745.5",
      "--enable --relative-to-weight --weight 82 --averaging-time 15",
      "--enable --volume-type inspired --humidity 0.35 --air-temperature 22.5 --temperature-unit celsius",
      "--enable --temperature-unit kelvin --breath-temperature 309.75",
      "--enable --channels manual --flow-channel 1 --o2-channel 2 --co2-channel 3 --temperature-channel 4",
      "--enable --channels manual --flow-channel 1 --o2-channel 2 --co2-channel 3 --temperature-channel none",
      "--disable --weight 60",
  };
  for (const char* set : sets) {
    const std::string options = set;
    const auto stream = Run(options, false);
    const auto dialog = Run(options, true);
    // The run through the stream is the yardstick. If it fails there is nothing to compare with,
    // so the test stops here, while a failed dialog run lets the remaining sets go on.
    ASSERT_EQ(stream.status, 0) << options << "\n" << stream.err;
    EXPECT_EQ(dialog.status, 0) << options << "\n" << dialog.err;
    EXPECT_EQ(dialog.out, stream.out) << options;
    EXPECT_EQ(dialog.err, stream.err) << options;
  }
}

// What the dialog cannot take is a wrong command line, named as the user
// would meet it, and nothing is written.
TEST_F(DialogRun, RefusedOptionsNameTheFieldAndWriteNothing) {
  struct Case {
    const char* options;
    const char* message;
  };
  // Four kinds of refusal: a value outside its field's range, a setting that no page edits, a
  // field disabled by the other settings, and a set the dialog rejects as a whole. An averaging
  // time of 5 gets past the command line, which asks only for more than 0, and is stopped by the
  // field's range of 10 to 120.
  const Case cases[] = {
      {"--averaging-time 5", "--averaging-time 5: Averaging time: Value must be in range 10 to 120."},
      {"--weight 501", "--weight 501: Weight: Value must be in range 0 to 500."},
      {"--second-gas-sample-time 5", "--second-gas-sample-time 5: Sample time: Value must be in range 10 to 120."},
      {"--expired-humidity 0.9", "--expired-humidity: no page of the settings dialog edits it"},
      {"--inspired-o2 0.2", "--inspired-o2: no page of the settings dialog edits it"},
      {"--humidity 0.5", "--humidity: the \"Relative humidity:\" field is disabled for this set-up"},
      {"--channels automatic --flow-channel 2", "--flow-channel: the \"Flow:\" field is disabled for this set-up"},
      {"--volume-type inspired --pressure 40",
       "the settings dialog refuses the settings: The pressure must be above the water-vapour pressure"},
  };
  // One path serves all the cases. No run may create the file, so finding it after a case points
  // to that case, or to an earlier one already reported.
  const fs::path csv = folder.Path() / "rows.csv";
  for (const Case& c : cases) {
    const auto r = Run(std::string(c.options) + " --csv " + csv.string(), true);
    // Status 2 is the one for a wrong command line, although the refusal comes from the dialog.
    EXPECT_EQ(r.status, 2) << c.options << "\n" << r.err;
    EXPECT_NE(r.err.find(std::string("oxhost: ") + c.message), std::string::npos) << c.options << "\n" << r.err;
    EXPECT_TRUE(r.out.empty()) << c.options;
    EXPECT_FALSE(fs::exists(csv)) << c.options;
  }
}

// The Calibration page's values reach the stored settings as the stream puts them there.
TEST_F(DialogRun, CalibrationValuesAreStoredTheSame) {
  // The space at the end of the first literal matters: the two are joined into one string, and
  // without it 12 would run into the next option.
  const std::string options =
      "--first-gas-flush-time 20 --first-gas-o2-percent 21.5 --gas-switch-wait-time 12 "
      "--second-gas-sample-time 30 --second-gas-co2-percent 5.25";
  const fs::path viaStream = folder.Path() / "stream.doc", viaDialog = folder.Path() / "dialog.doc";
  ASSERT_EQ(Run(options + " --save " + viaStream.string(), false).status, 0);
  const auto r = Run(options + " --save " + viaDialog.string(), true);
  ASSERT_EQ(r.status, 0) << r.err;
  // Comparing whole files also catches a setting that the dialog changed without being asked to.
  EXPECT_EQ(oxtest::ReadFile(viaDialog), oxtest::ReadFile(viaStream));
}

TEST_F(DialogRun, PicturesOfEveryPage) {
  // The test does not create this folder, so the program has to.
  const fs::path pictures = folder.Path() / "pages";
  const auto r = hosttest::RunProgram(
      "oxhost", {"analyse", example, "--enable", "--weight", "70", "--dialog-png", pictures.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* tab : {"General", "Subject", "Environment", "Channels", "Calibration", "Report"}) {
    const fs::path p = pictures / (std::string(tab) + ".png");
    EXPECT_TRUE(fs::exists(p)) << p;
    // fs::file_size throws when the file is missing, so a missing picture counts as 0 bytes and
    // the loop goes on to the other pages. The limit of 1000 bytes rules out an empty or cut-off
    // file.
    EXPECT_GT(fs::exists(p) ? fs::file_size(p) : 0, 1000u) << p;
  }
}

}  // namespace
