// The host's print service: the order in which it asks a printout for its
// pages, page selections, refusals and submitted printouts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/services/ComPtr.h"
#include "host/services/PrintService.h"
#include "platform/win32/oleauto.h"
#include "platform/win32/testhooks/gdi_hooks.h"
#include "platform/win32/wingdi.h"

namespace {

// Writes down every call the service makes. Pages: `pages` from the count,
// or, with lastAfter set, the last page is the one the printout says it is.
class LoggingPrintout final : public INUXPrintoutEx, public INUXPrintoutType {
 public:
  std::vector<std::string> log;
  LONG refs = 1;
  int pages = 2;
  int lastAfter = -1;  // IsLastPage answers 1 from this page on (-1: from `pages`)
  std::vector<int> skipped;
  int failPage = -1;
  HDC setupScreen = nullptr, setupPrinter = nullptr;
  RECT setupRect{};

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    *ppv = nullptr;
    if (iid == uuidof<IUnknown>() || iid == uuidof<INUXPrintout>() || iid == uuidof<INUXPrintoutEx>())
      *ppv = static_cast<INUXPrintoutEx*>(this);
    else if (iid == uuidof<INUXPrintoutType>())
      *ppv = static_cast<INUXPrintoutType*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }

  HRESULT STDMETHODCALLTYPE GetKind(int* kind) override {
    *kind = 3;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override {
    *name = SysAllocString(L"Log Window");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetupDC(const RECT* rect, HDC screen, HDC printer) override {
    log.push_back(screen ? "setup" : "setup none");
    if (screen) setupRect = *rect;
    setupScreen = screen;
    setupPrinter = printer;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPageCount(int* count) override {
    log.push_back("count");
    *count = pages;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE BeginPrinting() override {
    log.push_back("begin");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PrintHook1() override { return S_OK; }
  int STDMETHODCALLTYPE IsLastPage(int page) override {
    log.push_back("last? " + std::to_string(page));
    return page >= (lastAfter >= 0 ? lastAfter : pages) ? 1 : 0;
  }
  HRESULT STDMETHODCALLTYPE PrintPage(int page, const RECT* rect) override {
    log.push_back("page " + std::to_string(page));
    if (page == failPage) return E_OUTOFMEMORY;
    std::wstring text = L"Page " + std::to_wstring(page + 1);
    TextOutW(setupPrinter, rect->left + 100, rect->top + 100, text.c_str(), int(text.size()));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PrintHook2() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PrintHook3(int, int, int) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PrintHook4() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetOwner(IUnknown** owner) override {
    *owner = nullptr;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE SetPages(IWYKBitset*) override { return E_NOTIMPL; }
  int STDMETHODCALLTYPE IsPageSkipped(int page) override {
    log.push_back("skip? " + std::to_string(page));
    for (int s : skipped)
      if (s == page) return 1;
    return 0;
  }
  HRESULT STDMETHODCALLTYPE SetOptions(int, int) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetOptions(int* options) override {
    *options = 0;
    return S_OK;
  }
};

using Log = std::vector<std::string>;

struct PrintServiceTest : ::testing::Test {
  void SetUp() override {
    win32::testhooks::PrintSettings settings;
    settings.outputPath = File();
    win32::testhooks::SetPrintSettings(settings);
    std::remove(settings.outputPath.c_str());
  }
  void TearDown() override {
    win32::testhooks::ResetPrintSettings();
    EXPECT_EQ(printout.refs, 1) << "the service keeps no reference after printing";
  }
  // One file per test: the tests may run at the same time.
  static std::string File() {
    return ::testing::TempDir() + "/ox_print_service_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf";
  }
  host::ComPtr<host::PrintService> service = host::ComPtr<host::PrintService>::Adopt(host::PrintService::Create());
  LoggingPrintout printout;
};

TEST_F(PrintServiceTest, PagesInOrderThenTheirDCsLetGo) {
  EXPECT_EQ(service->PrintPrintout(&printout, 1), S_OK);
  EXPECT_EQ(printout.log, (Log{"begin", "setup", "count", "last? 0", "skip? 0", "setup", "page 0", "last? 1", "skip? 1", "setup",
                               "page 1", "last? 2", "setup none"}));
  ASSERT_EQ(service->Jobs().size(), 1u);
  const auto& job = service->Jobs()[0];
  EXPECT_EQ(job.name, L"Log Window");
  EXPECT_EQ(job.kind, 3);
  EXPECT_EQ(job.flag, 1);
  EXPECT_EQ(job.pagesPrinted, 2);
  EXPECT_EQ(job.file, File());
  // The printer DC is both DCs; the page is the printable area.
  EXPECT_EQ(printout.setupScreen, nullptr);  // the last set-up let go of the DCs
  EXPECT_GT(printout.setupRect.right, 0);
}

TEST_F(PrintServiceTest, ThePrintoutSaysWhenItIsDone) {
  printout.pages = 0;  // a printout that lays its pages out as it draws them
  printout.lastAfter = 3;
  EXPECT_EQ(service->PrintPrintout(&printout, 2), S_OK);
  EXPECT_EQ(service->Jobs().back().pagesPrinted, 3);

  // A printout whose count is 0 and that says so prints no page.
  printout.lastAfter = -1;
  printout.log.clear();
  EXPECT_EQ(service->PrintPrintout(&printout, 1), S_OK);
  EXPECT_EQ(service->Jobs().back().pagesPrinted, 0);
  EXPECT_EQ(printout.log, (Log{"begin", "setup", "count", "last? 0", "setup none"}));
}

TEST_F(PrintServiceTest, SkippedPagesAreAskedAboutButNotDrawn) {
  printout.pages = 3;
  printout.skipped = {1};
  EXPECT_EQ(service->PrintPrintout(&printout, 1), S_OK);
  EXPECT_EQ(printout.log, (Log{"begin", "setup", "count", "last? 0", "skip? 0", "setup", "page 0", "last? 1", "skip? 1",
                               "last? 2", "skip? 2", "setup", "page 2", "last? 3", "setup none"}));
  EXPECT_EQ(service->Jobs().back().pagesPrinted, 2);
}

TEST_F(PrintServiceTest, Refusals) {
  EXPECT_EQ(service->PrintPrintout(nullptr, 1), E_POINTER);

  // A failing page ends the run with its result and leaves no file.
  printout.failPage = 1;
  EXPECT_EQ(service->PrintPrintout(&printout, 1), E_OUTOFMEMORY);
  EXPECT_EQ(service->Jobs().back().file, "");
  EXPECT_EQ(printout.log.back(), "setup none");

  // A printout that never says its last page has come is stopped.
  printout.failPage = -1;
  printout.lastAfter = 1 << 30;
  service->SetPageLimit(5);
  EXPECT_EQ(service->PrintPrintout(&printout, 1), E_FAIL);
  EXPECT_EQ(service->Jobs().back().pagesPrinted, 5);

  // Without a printer nothing is asked for pages.
  service->SetCanPrint(false);
  VARIANT_BOOL can = VARIANT_TRUE;
  EXPECT_EQ(service->CanPrint(&can), S_OK);
  EXPECT_EQ(can, VARIANT_FALSE);
  printout.log.clear();
  EXPECT_EQ(service->PrintPrintout(&printout, 1), E_FAIL);
  EXPECT_EQ(printout.log, (Log{"setup none"}));
}

TEST_F(PrintServiceTest, SubmittedPrintoutsWaitForThePrintCommand) {
  EXPECT_EQ(service->RunPrintCommand(), S_FALSE);
  EXPECT_EQ(service->SubmitPrintout(&printout), S_OK);
  EXPECT_EQ(service->SubmitPrintout(&printout), S_OK);
  EXPECT_EQ(printout.refs, 3);
  EXPECT_TRUE(printout.log.empty());
  EXPECT_EQ(service->Pending(), 2);
  EXPECT_EQ(service->RunPrintCommand(), S_OK);
  EXPECT_EQ(service->Pending(), 0);
  EXPECT_EQ(service->Jobs().size(), 2u);
  EXPECT_EQ(service->Jobs()[0].flag, 0);
}

}  // namespace
