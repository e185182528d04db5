// oxhost run as a separate process, as a user runs it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/host/Programs.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs oxhost with chosen argument lists and checks its exit status and what it writes to standard
// output and standard error. Status 0 is expected for help, 2 for a wrong command line and 1 for a
// run that fails on its files or modules. Each test gets its own fixture object, so files written
// through it belong to that test alone.
struct OxhostFixture : ::testing::Test {
  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path p = folder / name;
    oxtest::WriteFile(p, text);
    return p;
  }
  static std::string Read(const fs::path& p) { return oxtest::ReadFile(p); }

  oxtest::TempFolder folder;
  // Set from folder, so it must stay declared after it: members are initialised in declaration
  // order.
  const fs::path& dir = folder.Path();
  const std::string example = hosttest::SourcePath("host/examples/example.oxr").string();
};

}  // namespace

TEST_F(OxhostFixture, UsageAndWrongCommandLines) {
  auto r = hosttest::RunProgram("oxhost", {"--help"});
  EXPECT_EQ(r.status, 0);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means
  // "begins with".
  EXPECT_EQ(r.out.rfind("usage: oxhost analyse RECORDING [options]\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("--averaging-time SECONDS"), std::string::npos);
  EXPECT_TRUE(r.err.empty());

  // With no arguments the usage text goes to standard error with status 2, whereas --help prints
  // it to standard output with status 0.
  r = hosttest::RunProgram("oxhost", {});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("usage: oxhost", 0), 0u);

  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"analyse", example, "--frobnicate"}, "oxhost: unknown option --frobnicate\n"},
      {{"explode", example}, "oxhost: unknown command \"explode\"; give analyse, sample or calibrate\n"},
      {{"analyse", example, "--weight", "heavy"}, "oxhost: --weight needs a whole number, not \"heavy\"\n"},
      {{"analyse", example, "--to", "301"}, "oxhost: --to 301 s: block 1 lasts 300 s\n"},
      {{"analyse", example, "--o2-channel", "5"}, "oxhost: --o2-channel 5: the recording has 4 channels\n"},
      {{"analyse", example, "--csv", example}, "would overwrite the recording"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    r = hosttest::RunProgram("oxhost", c.args);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 2);
    // Searched for anywhere, because the overwrite case lists only a fragment of its message.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Run 'oxhost --help' for the options."), std::string::npos);
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

// Missing files, malformed recordings and modules that cannot be used end
// the run with status 1 and a message naming the file (and line); no output
// file already there is touched.
TEST_F(OxhostFixture, FailedRunsNameTheFaultAndOverwriteNothing) {
  const fs::path csv = Write("kept.csv", "kept");
  const fs::path saved = Write("kept.oxd", "kept document");
  // One channel is declared, so each row needs one value; the fifth line, "1 2", has two, hence
  // the ":5:" expected below.
  const fs::path bad = Write("bad.oxr", "oxavent-recording 1\nchannel \"F\" \"L/s\"\nblock 0.1 2\n1\n1 2\n");
  const fs::path missing = dir / "missing.oxr";
  const std::string testlib = (hosttest::ProgramFolder() / "liboxtestlib.so").string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"analyse", missing.string()}, missing.string() + ": cannot open: No such file or directory"},
      {{"sample", bad.string()}, bad.string() + ":5: expected 1 value (one per channel), found 2"},
      {{"analyse", example, "--open", missing.string()}, missing.string() + ": cannot open"},
      {{"analyse", example, "--module", (dir / "none.dll").string()},
       (dir / "none.dll").string() + ": cannot load the module library"},
      {{"analyse", example, "--module", testlib}, testlib + ": module has no DllRegisterClassObjects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = c.args;
    // Every case asks for both outputs, aimed at files that already exist, so an early write would
    // show up as changed content.
    args.insert(args.end(), {"--csv", csv.string(), "--save", saved.string()});
    const auto r = hosttest::RunProgram("oxhost", args);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("oxhost: " + c.message, 0), 0u) << r.err;
    // The first newline must be the last character. Empty output would also pass here, as both
    // sides become npos, but the prefix check above rejects it.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(Read(csv), "kept");
    EXPECT_EQ(Read(saved), "kept document");
  }
  // The three entries are kept.csv, kept.oxd and bad.oxr; missing.oxr is never created, so a
  // leftover temporary file would make four.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);  // nothing left behind
}
