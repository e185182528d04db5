// Printouts on the printout base printed by the host's print service to PDF.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "foundation/BitsetRep.h"
#include "framework/NUXPrintout.h"
#include "host/services/ComPtr.h"
#include "host/services/PrintService.h"
#include "platform/win32/testhooks/gdi_hooks.h"

namespace {

// Returns what the command writes to standard output, or an empty string if popen fails. The exit
// status is dropped, so callers add 2>&1 to get a tool's error text into the result and the
// failure messages.
std::string Shell(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

// Writes "Sheet n of m" on each page, inside the page rectangle.
class SheetPrintout final : public NUXPrintout {
 public:
  SheetPrintout(const WYK::Bitset& pages, int count) : NUXPrintout(nullptr, L"Sheets", 3, pages), count_(count) {}

 protected:
  void DrawPage(int page, PrintoutDC& dc, const RECT* rect) override {
    // Pages are numbered from 0 in the call but from 1 in the text: page 2 of 4 prints "Sheet 3 of
    // 4".
    const std::wstring text = L"Sheet " + std::to_wstring(page + 1) + L" of " + std::to_wstring(count_);
    Rectangle(dc, rect->left + 100, rect->top + 100, rect->right - 100, rect->top + 400);
    TextOutW(dc, rect->left + 150, rect->top + 500, text.c_str(), int(text.size()));
  }
  int GetNumPages() override { return count_; }

 private:
  int count_;
};

// Supplies no page count of its own, unlike SheetPrintout; that is left to the single-page base.
// pagesDrawn shows how often the base asked for the drawing.
class Plot final : public NUXSinglePagePrintout {
 public:
  Plot() : NUXSinglePagePrintout(nullptr, L"Plot", 2, WYK::Bitset()) {}
  int pagesDrawn = 0;

 protected:
  void DrawPage(int, PrintoutDC& dc, const RECT* rect) override {
    ++pagesDrawn;
    TextOutW(dc, rect->left + 100, rect->top + 100, L"One plot", 8);
  }
};

// Sends print output to a PDF and reads it back with the pdfinfo and pdftotext tools, which must
// be installed for these tests to pass.
struct Printing : ::testing::Test {
  void SetUp() override {
    win32::testhooks::PrintSettings settings;
    settings.outputPath = path;
    win32::testhooks::SetPrintSettings(settings);
    // A PDF left by an earlier run could otherwise satisfy the checks even if nothing was printed
    // now.
    std::remove(path.c_str());
  }
  void TearDown() override { win32::testhooks::ResetPrintSettings(); }
  int Pages() {
    const std::string info = Shell("pdfinfo '" + path + "' 2>&1");
    std::smatch m;
    // Without a "Pages:" line, for instance when no file was written, the answer is -1, which
    // matches no expected count.
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
  }
  std::string Text() { return Shell("pdftotext '" + path + "' - 2>&1"); }

  // One file per test: the tests may run at the same time.
  std::string path = ::testing::TempDir() + "/ox_printout_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf";
  host::ComPtr<host::PrintService> service = host::ComPtr<host::PrintService>::Adopt(host::PrintService::Create());
};

TEST_F(Printing, EveryPageOfTheCount) {
  auto* printout = new SheetPrintout(WYK::Bitset(), 3);
  // The test holds a reference of its own across the call, so the printout stays valid whatever
  // the service takes and releases.
  printout->AddRef();
  EXPECT_EQ(service->PrintPrintout(printout, 1), S_OK);
  printout->Release();
  EXPECT_EQ(Pages(), 3);
  const std::string text = Text();
  EXPECT_NE(text.find("Sheet 1 of 3"), std::string::npos) << text;
  EXPECT_NE(text.find("Sheet 3 of 3"), std::string::npos) << text;
}

TEST_F(Printing, OnlyTheSelectedPages) {
  // Bits are page numbers from 0: bits 0 and 2 out of four pages print sheets 1 and 3, giving a
  // PDF of 2 pages. The empty set in the test above selects every page.
  WYK::BitsetRep* rep = WYK::BitsetRep::Create();
  rep->SetStored(0);
  rep->SetStored(2);
  auto* printout = new SheetPrintout(WYK::Bitset(rep), 4);
  printout->AddRef();
  EXPECT_EQ(service->PrintPrintout(printout, 1), S_OK);
  printout->Release();
  EXPECT_EQ(Pages(), 2);
  const std::string text = Text();
  EXPECT_NE(text.find("Sheet 3 of 4"), std::string::npos) << text;
  EXPECT_EQ(text.find("Sheet 2 of 4"), std::string::npos) << text;
}

TEST_F(Printing, SinglePagePrintout) {
  auto* plot = new Plot;
  plot->AddRef();
  EXPECT_EQ(service->SubmitPrintout(plot), S_OK);
  EXPECT_EQ(service->RunPrintCommand(), S_OK);
  // Read before the Release below, which may destroy the plot.
  EXPECT_EQ(plot->pagesDrawn, 1);
  plot->Release();  // the service let go of its reference after printing
  EXPECT_EQ(Pages(), 1);
  EXPECT_NE(Text().find("One plot"), std::string::npos);
}

}  // namespace
