// The base of every printout handed to the host's print service: it answers the
// service's questions and holds the DCs the service sets up; a subclass draws
// the pages and may say how many there are.
//
// Made with count 0; the creator takes the first reference. The service then
// holds the printout as long as it prints.
#pragma once

#include <memory>

#include "foundation/Bitset.h"
#include "foundation/InterfacePtr.h"
#include "foundation/SimpleUnknownImp.h"
#include "foundation/WYKString.h"
#include "framework/PrintoutDC.h"
#include "platform/host/NUXPrint.h"

class NUXPrintout : public WYK::ComObject<WYK::ComEntry<INUXPrintoutEx, INUXPrintout>, INUXPrintoutType> {
 public:
  // owner: referenced (may be null). pages: copied; an empty set prints every page.
  NUXPrintout(IUnknown* owner, const WYK::String& name, int kind, const WYK::Bitset& pages);
  ~NUXPrintout() override;
  NUXPrintout(const NUXPrintout&) = delete;
  NUXPrintout& operator=(const NUXPrintout&) = delete;

  // INUXPrintout
  HRESULT STDMETHODCALLTYPE GetKind(int* kind) override;
  HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override;
  // Replaces the DCs of the last set-up. With a printer DC the pages are drawn
  // on the screen DC with the printer's metrics. With neither DC the printout
  // holds none, as a service leaves it when the DCs go.
  HRESULT STDMETHODCALLTYPE SetupDC(const RECT* page, HDC screen, HDC printer) override;
  HRESULT STDMETHODCALLTYPE GetPageCount(int* count) override;
  HRESULT STDMETHODCALLTYPE BeginPrinting() override;
  HRESULT STDMETHODCALLTYPE PrintHook1() override;
  // 1 when page is at or beyond the page count last answered by GetPageCount.
  int STDMETHODCALLTYPE IsLastPage(int page) override;
  // DrawPage, then the DC's first objects selected back. E_UNEXPECTED before
  // any SetupDC.
  HRESULT STDMETHODCALLTYPE PrintPage(int page, const RECT* rect) override;
  HRESULT STDMETHODCALLTYPE PrintHook2() override;

  // INUXPrintoutEx
  HRESULT STDMETHODCALLTYPE PrintHook3(int first, int second, int third) override;
  HRESULT STDMETHODCALLTYPE PrintHook4() override;
  HRESULT STDMETHODCALLTYPE GetOwner(IUnknown** owner) override;

  // INUXPrintoutType
  HRESULT STDMETHODCALLTYPE SetPages(IWYKBitset* pages) override;
  int STDMETHODCALLTYPE IsPageSkipped(int page) override;
  HRESULT STDMETHODCALLTYPE SetOptions(int set, int mask) override;
  HRESULT STDMETHODCALLTYPE GetOptions(int* options) override;

 protected:
  // One page, from 0, into rect (as the service gave it to PrintPage) on dc.
  virtual void DrawPage(int page, PrintoutDC& dc, const RECT* rect) = 0;
  virtual int GetNumPages() { return 1; }

  // The rectangle of the last SetupDC.
  const RECT& PageRect() const { return pageRect_; }
  const WYK::String& Name() const { return name_; }
  // The printer's DC of the last set-up, or null when drawing on the screen.
  PrintoutDC* PrintDC() const { return printDC_.get(); }

 private:
  WYK::Bitset pages_;
  RECT pageRect_{};
  WYK::String name_;
  std::unique_ptr<PrintoutDC> drawDC_;
  std::unique_ptr<PrintoutDC> printDC_;  // made before drawDC_, which may draw with its metrics
  int kind_;
  int options_ = 0;
  ReleaseInterfacePtr<IUnknown> owner_;
  int pageCount_ = 0;  // until the service first asks
};

// The base of one-page printouts.
class NUXSinglePagePrintout : public NUXPrintout {
 public:
  using NUXPrintout::NUXPrintout;
};
