#include "host/services/PrintService.h"

#include "platform/win32/gdisurface.h"
#include "platform/win32/oleauto.h"
#include "platform/win32/testhooks/gdi_hooks.h"
#include "platform/win32/wingdi.h"

namespace host {

namespace {

// The printer DC of one run; gone with the run.
class PrinterDC {
 public:
  PrinterDC() : hdc_(CreateDCW(L"WINSPOOL", L"Printer", nullptr, nullptr)) {}
  ~PrinterDC() {
    if (hdc_) DeleteDC(hdc_);
  }
  PrinterDC(const PrinterDC&) = delete;
  PrinterDC& operator=(const PrinterDC&) = delete;
  HDC Get() const { return hdc_; }

 private:
  HDC hdc_;
};

// The screen DC a run hands its printout beside the printer's: it shows the
// printed page at the screen's resolution.
class ScreenDC {
 public:
  ScreenDC() = default;
  ~ScreenDC() {
    if (hdc_) DeleteDC(hdc_);
  }
  ScreenDC(const ScreenDC&) = delete;
  ScreenDC& operator=(const ScreenDC&) = delete;
  void Make(HDC printer) { hdc_ = win32::gdi::CreatePageViewDC(printer); }
  HDC Get() const { return hdc_; }

 private:
  HDC hdc_ = nullptr;
};

// Holds the printout for the run; at its end the printout lets go of the
// run's DCs.
class PrintRun {
 public:
  explicit PrintRun(INUXPrintout* p) : printout_(p) { printout_->AddRef(); }
  ~PrintRun() {
    printout_->SetupDC(&none_, nullptr, nullptr);
    printout_->Release();
  }
  PrintRun(const PrintRun&) = delete;
  PrintRun& operator=(const PrintRun&) = delete;

 private:
  INUXPrintout* printout_;
  RECT none_{};
};

std::wstring NameOf(INUXPrintout* printout) {
  BSTR name = nullptr;
  printout->GetName(&name);
  std::wstring text = name ? std::wstring(name, SysStringLen(name)) : std::wstring();
  SysFreeString(name);
  return text;
}

}  // namespace

PrintService* PrintService::Create() { return new PrintService; }

PrintService::~PrintService() {
  for (INUXPrintout* p : pending_) p->Release();
}

HRESULT PrintService::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<IHostPrintService>())) return E_NOINTERFACE;
  *ppv = static_cast<IHostPrintService*>(this);
  AddRef();
  return S_OK;
}

ULONG PrintService::AddRef() { return ULONG(++refs_); }

ULONG PrintService::Release() {
  const LONG n = --refs_;
  if (n == 0) delete this;
  return ULONG(n);
}

HRESULT PrintService::CanPrint(VARIANT_BOOL* canPrint) {
  if (!canPrint) return E_POINTER;
  *canPrint = canPrint_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT PrintService::PrintPrintout(INUXPrintout* printout, int flag) {
  if (!printout) return E_POINTER;
  Job job;
  const HRESULT hr = Print(printout, flag, job);
  job.result = hr;
  jobs_.push_back(std::move(job));
  return hr;
}

HRESULT PrintService::Print(INUXPrintout* printout, int flag, Job& job) {
  PrinterDC dc;  // made first, so that it goes after the printout let go of it
  ScreenDC screen;
  PrintRun run(printout);
  job.name = NameOf(printout);
  job.flag = flag;
  printout->GetKind(&job.kind);
  if (!canPrint_) return E_FAIL;

  INUXPrintoutType* type = nullptr;
  if (FAILED(printout->QueryInterface(uuidof<INUXPrintoutType>(), reinterpret_cast<void**>(&type)))) type = nullptr;
  struct TypeRef {
    INUXPrintoutType* p;
    ~TypeRef() {
      if (p) p->Release();
    }
  } typeRef{type};

  if (!dc.Get()) return E_FAIL;
  DOCINFOW info{sizeof(DOCINFOW), job.name.c_str(), nullptr, nullptr, 0};
  if (StartDocW(dc.Get(), &info) <= 0) return E_FAIL;
  screen.Make(dc.Get());
  if (!screen.Get()) {
    AbortDoc(dc.Get());
    return E_FAIL;
  }
  const RECT page{0, 0, GetDeviceCaps(dc.Get(), HORZRES), GetDeviceCaps(dc.Get(), VERTRES)};

  auto fail = [&](HRESULT hr) {
    AbortDoc(dc.Get());
    return hr;
  };
  HRESULT hr = printout->BeginPrinting();
  if (FAILED(hr)) return fail(hr);
  // The page count depends on the page: the printer is set up before it is asked.
  hr = printout->SetupDC(&page, screen.Get(), dc.Get());
  if (FAILED(hr)) return fail(hr);
  int count = 0;
  hr = printout->GetPageCount(&count);
  if (FAILED(hr)) return fail(hr);

  // Before each page: is the one before it the last? A printout of no pages
  // prints none.
  for (int n = 0; !printout->IsLastPage(n); ++n) {
    if (n >= pageLimit_) return fail(E_FAIL);
    if (type && type->IsPageSkipped(n)) continue;
    if (StartPage(dc.Get()) <= 0) return fail(E_FAIL);
    hr = printout->SetupDC(&page, screen.Get(), dc.Get());
    if (SUCCEEDED(hr)) hr = printout->PrintPage(n, &page);
    if (FAILED(hr)) return fail(hr);
    EndPage(dc.Get());
    ++job.pagesPrinted;
  }
  if (EndDoc(dc.Get()) <= 0) return E_FAIL;
  job.file = win32::testhooks::LastPrintFile();
  return S_OK;
}

HRESULT PrintService::SubmitPrintout(INUXPrintout* printout) {
  if (!printout) return E_POINTER;
  printout->AddRef();
  pending_.push_back(printout);
  return S_OK;
}

HRESULT PrintService::RunPrintCommand() {
  std::vector<INUXPrintout*> printouts;
  printouts.swap(pending_);
  HRESULT first = printouts.empty() ? S_FALSE : S_OK;
  for (INUXPrintout* p : printouts) {
    const HRESULT hr = PrintPrintout(p, 0);
    if (FAILED(hr) && SUCCEEDED(first)) first = hr;
    p->Release();
  }
  return first;
}

}  // namespace host
