// The host's print service: prints a printout to the printer of the print
// settings (a PDF file). It asks the pages in ascending order from 0 without
// skipping a number: before page n it asks IsLastPage(n), whether the page
// before was the last (so after each page whether it was the last), and stops
// at the first yes; it sets up the DCs before the page count and before each
// page. Pages the printout's selection leaves out are asked about but not
// drawn. The printout gets two DCs: the printer's, and a screen DC that shows
// the page at screen resolution, on which it draws with the printer's metrics.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/host/NUXPrint.h"

namespace host {

class PrintService final : public IHostPrintService {
 public:
  // A printout that never says its last page has come is stopped after this
  // many pages (by default kMaxPages).
  static constexpr int kMaxPages = 10000;
  void SetPageLimit(int pages) { pageLimit_ = pages; }

  // A new service with count 1.
  static PrintService* Create();

  // One print run.
  struct Job {
    std::wstring name;
    int kind = 0;
    int flag = 0;
    int pagesPrinted = 0;
    std::string file;  // the PDF written (empty when none was)
    HRESULT result = S_OK;
  };
  const std::vector<Job>& Jobs() const { return jobs_; }
  // Whether there is a printer (CanPrint; PrintPrintout refuses without one).
  void SetCanPrint(bool can) { canPrint_ = can; }
  // Printouts submitted and not printed yet.
  int Pending() const { return int(pending_.size()); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // E_POINTER for no printout, E_FAIL without a printer or when no document
  // could be started; a failing printout call ends the run with its result and
  // no file.
  HRESULT STDMETHODCALLTYPE PrintPrintout(INUXPrintout* printout, int flag) override;
  // Holds the printout with a reference until the next print command.
  HRESULT STDMETHODCALLTYPE SubmitPrintout(INUXPrintout* printout) override;
  HRESULT STDMETHODCALLTYPE CanPrint(VARIANT_BOOL* canPrint) override;
  // Prints the submitted printouts in order (flag 0) and lets them go; the
  // first failure is answered, S_FALSE when there was nothing to print.
  HRESULT STDMETHODCALLTYPE RunPrintCommand() override;

 private:
  PrintService() = default;
  ~PrintService();
  HRESULT Print(INUXPrintout* printout, int flag, Job& job);

  std::atomic<LONG> refs_{1};
  bool canPrint_ = true;
  int pageLimit_ = kMaxPages;
  std::vector<Job> jobs_;
  std::vector<INUXPrintout*> pending_;  // one reference each
};

}  // namespace host
