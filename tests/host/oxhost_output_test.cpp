#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/oxhost/OutputFiles.h"
#include "host/oxhost/ResultTable.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

oxhost::ResultTable SmallTable() {
  oxhost::ResultTable t;
  t.names = {L"Time", L"VO2", L"RER", L"a,\"b\""};
  t.units = {L"s", L"L/min", L"", L"\u00B5V"};
  t.columns = {{10, 20}, {0.28841f, 2.4f}, {0.873f, 1.0f / 3.0f}, {-1e-7f, 1e20f}};
  return t;
}

}  // namespace

// Values are written so that they read back as the same floats.
TEST(OxhostResults, CsvHasNamesWithUnitsAndExactValues) {
  EXPECT_EQ(oxhost::FormatCsv(SmallTable()),
            "Time (s),VO2 (L/min),RER,\"a,\"\"b\"\" (\xC2\xB5V)\"\n"
            "10,0.28841,0.873,-1e-07\n"
            "20,2.4,0.33333334,1e+20\n");
  oxhost::ResultTable empty = SmallTable();
  for (auto& c : empty.columns) c.clear();
  EXPECT_EQ(oxhost::FormatCsv(empty), "Time (s),VO2 (L/min),RER,\"a,\"\"b\"\" (\xC2\xB5V)\"\n");
}

TEST(OxhostResults, PrintedTableIsAligned) {
  oxhost::ResultTable t = SmallTable();
  t.names.pop_back();  // a column without a name is not shown
  std::ostringstream out;
  oxhost::PrintResultTable(out, t);
  EXPECT_EQ(out.str(),
            "  Time    VO2    RER\n"
            "     s  L/min       \n"
            "10.000  0.288  0.873\n"
            "20.000  2.400  0.333\n");
}

// Both files are replaced, or neither: the second cannot be written, so the
// first keeps its old content, and nothing written is left behind.
TEST(OxhostResults, OutputFilesAreReplacedTogetherOrNotAtAll) {
  const oxtest::TempFolder folder;
  const fs::path& dir = folder.Path();
  const fs::path a = dir / "a.csv", b = dir / "b.oxd";
  oxtest::WriteFile(a, "old a");
  {
    oxhost::OutputFiles files;
    files.Add(a, "new a");
    files.Add(dir / "missing" / "b.oxd", "new b");
    EXPECT_THROW(files.Commit(), std::runtime_error);
  }
  EXPECT_EQ(oxtest::ReadFile(a), "old a");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  oxhost::OutputFiles files;
  files.Add(a, "new a");
  files.Add(b, "new b");
  files.Commit();
  EXPECT_EQ(oxtest::ReadFile(a), "new a");
  EXPECT_EQ(oxtest::ReadFile(b), "new b");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);

  EXPECT_TRUE(oxhost::SameFile(a, dir / "." / "a.csv"));
  EXPECT_TRUE(oxhost::SameFile(dir / "new.csv", dir / "x" / ".." / "new.csv"));
  EXPECT_FALSE(oxhost::SameFile(a, b));
}
