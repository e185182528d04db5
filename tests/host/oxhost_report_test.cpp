// oxhost --report: the module's printed report as a PDF, read back with the
// PDF tools.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "tests/host/Programs.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

int PageCount(const fs::path& pdf) {
  std::smatch m;
  const std::string info = Shell("pdfinfo '" + pdf.string() + "' 2>&1");
  return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

// The text of one page (from 1), its runs of blanks made one blank.
std::string PageText(const fs::path& pdf, int page) {
  const std::string n = std::to_string(page);
  std::string text = Shell("pdftotext -layout -f " + n + " -l " + n + " '" + pdf.string() + "' - 2>&1");
  return std::regex_replace(text, std::regex("[ \\t]+"), " ");
}

struct OxhostReport : ::testing::Test {
  oxtest::TempFolder folder;
  const std::string example = hosttest::SourcePath("host/examples/example.oxr").string();
};

}  // namespace

// The sections on page 0 under the plots that fit; the other plots two to a
// row on the following pages, in view-class order; the log table on the page
// after the last plot; every page numbered.
TEST_F(OxhostReport, TheReportHoldsTheSettingsAndEveryOpenPlot) {
  const fs::path pdf = folder / "R.pdf";
  const auto r = hosttest::RunProgram(
      "oxhost", {"analyse", example, "--enable", "--weight", "70", "--show", "all", "--report", pdf.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(PageCount(pdf), 4);
  const std::string first = PageText(pdf, 1);
  for (const char* line :
       {"General Details", "Data Selection: 12:00:00.00 AM to 12:05:00.00 AM", "Averaging Time: 10 s",
        "Subject Details", "Weight: 70 kg", "Gender: Unknown", "Comments:", "Environment Details",
        "Volume Type: Expired", "Atmospheric Pressure: 760 mmHg", "Atmospheric Humidity: 0%",
        "Breath Temperature: 36.6 \u00B0C", "Calibration Details", "No calibration has been performed.",
        "VE(BTPS) vs VO2", "VE(BTPS) vs VCO2", "1."})
    EXPECT_NE(first.find(line), std::string::npos) << line << "\n" << first;
  const std::string second = PageText(pdf, 2), third = PageText(pdf, 3);
  for (const char* title : {"VCO2 vs VO2", "RER vs Time", "REE vs Time", "VO2 vs Time", "2."})
    EXPECT_NE(second.find(title), std::string::npos) << title << "\n" << second;
  for (const char* title : {"VCO2 vs Time", "VE(BTPS) vs Time", "3."})
    EXPECT_NE(third.find(title), std::string::npos) << title << "\n" << third;
  EXPECT_EQ(second.find("General Details"), std::string::npos);
  const std::string table = PageText(pdf, 4);
  for (const char* text : {"Time (s)", "VO2 (L/min)", "RER", "300.0", "4."})
    EXPECT_NE(table.find(text), std::string::npos) << text << "\n" << table;
  EXPECT_EQ(third.find("Time (s) VE(BTPS) (L/min)"), std::string::npos);
}

// Without windows the report is its one page of sections; the selection's
// times of day count from the recording's start time.
TEST_F(OxhostReport, WithoutWindowsOnePageTimedFromTheRecordingsStart) {
  std::string text = oxtest::ReadFile(example);
  ASSERT_EQ(text.rfind("oxavent-recording 1\n", 0), 0u);
  text.replace(0, std::string("oxavent-recording 1\n").size(), "oxavent-recording 3\nstart 09:30:00\n");
  const fs::path timed = folder / "timed.oxr";
  oxtest::WriteFile(timed, text);
  const fs::path pdf = folder / "R.pdf";
  const auto r = hosttest::RunProgram("oxhost", {"analyse", timed.string(), "--enable", "--report", pdf.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(PageCount(pdf), 1);
  const std::string page = PageText(pdf, 1);
  EXPECT_NE(page.find("Data Selection: 9:30:00.00 AM to 9:35:00.00 AM"), std::string::npos) << page;
  EXPECT_EQ(page.find("vs Time"), std::string::npos);
}

TEST_F(OxhostReport, ARefusedReportWritesNothing) {
  const fs::path pdf = folder / "R.pdf";
  auto r = hosttest::RunProgram("oxhost", {"analyse", example, "--report", pdf.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Print Report command is disabled"), std::string::npos) << r.err;
  r = hosttest::RunProgram("oxhost", {"calibrate", example, "--enable", "--report", pdf.string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--report applies to analyse and sample"), std::string::npos) << r.err;
  r = hosttest::RunProgram("oxhost", {"analyse", example, "--enable", "--report", example});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("would overwrite"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(pdf));
}
