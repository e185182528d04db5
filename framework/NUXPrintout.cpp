/*
 * Carries a print job's state between the service's calls. SetupDC builds the DC that PrintPage
 * later passes to the subclass's DrawPage, and GetPageCount stores the count that IsLastPage
 * compares against, so each pair has to be called in that order. The page set and the option bits
 * are kept apart from the drawing: PrintPage consults neither.
 */
#include "framework/NUXPrintout.h"

#include <utility>

#include "framework/BstrOut.h"
#include "framework/ComEntry.h"

namespace {
// A new rep holding the bits of any set (null: the empty set).
WYK::Bitset CopyOf(IWYKBitset* set) { return WYK::Bitset(WYK::BitsetRep::CreateFrom(set)); }
}  // namespace

NUXPrintout::NUXPrintout(IUnknown* owner, const WYK::String& name, int kind, const WYK::Bitset& pages)
    : pages_(CopyOf(pages.Rep())), name_(name), kind_(kind), owner_(owner) {
  // The module stays locked as long as the printout lives; the destructor's unlock is the
  // counterpart.
  AtlInitialConstruct();
  ATL::AtlModuleLock();
}

// The drawing DC goes before the printer's DC it may draw with.
NUXPrintout::~NUXPrintout() {
  drawDC_.reset();
  printDC_.reset();
  // Members are destroyed only after this body, which would be after the unlock, so they are let
  // go by hand first.
  owner_.Release();
  name_ = WYK::String();
  pages_.Release();
  ATL::AtlModuleUnlock();
}

HRESULT NUXPrintout::GetKind(int* kind) {
  if (!kind) return E_POINTER;
  *kind = kind_;
  return S_OK;
}

HRESULT NUXPrintout::GetName(BSTR* name) { return WYKCOM::StringToBstrOut(name_, name); }

HRESULT NUXPrintout::SetupDC(const RECT* page, HDC screen, HDC printer) {
  return WYKCOM::GuardHResult([&]() -> HRESULT {
    // A null page keeps the rectangle of the previous set-up.
    if (page) pageRect_ = *page;
    drawDC_.reset();
    printDC_.reset();
    if (printer) {
      printDC_ = PrintoutDC::Borrow(printer);
      drawDC_ = PrintoutDC::Preview(screen, *printDC_);
    } else {
      drawDC_ = PrintoutDC::Borrow(screen);
    }
    // Asked for a DC but none could be made.
    if (!drawDC_ && (screen || printer)) {
      // Drops the printer DC as well, so a failed set-up leaves no DC and PrintPage answers
      // E_UNEXPECTED.
      printDC_.reset();
      return E_FAIL;
    }
    return S_OK;
  });
}

HRESULT NUXPrintout::GetPageCount(int* count) {
  return WYKCOM::GuardHResult([&]() -> HRESULT {
    // Stored even when count is null, since IsLastPage depends on it.
    pageCount_ = GetNumPages();
    if (count) *count = pageCount_;
    return S_OK;
  });
}

HRESULT NUXPrintout::BeginPrinting() { return S_OK; }
HRESULT NUXPrintout::PrintHook1() { return S_OK; }

// With a count of 3, page 2 gives 0 and page 3 gives 1. Before the first GetPageCount the count is
// 0, so page 0 already gives 1.
int NUXPrintout::IsLastPage(int page) { return page >= pageCount_ ? 1 : 0; }

HRESULT NUXPrintout::PrintPage(int page, const RECT* rect) {
  if (!drawDC_) return E_UNEXPECTED;
  PrintoutDC& dc = *drawDC_;
  const HRESULT hr = WYKCOM::GuardHResult([&] {
    DrawPage(page, dc, rect);
    return S_OK;
  });
  // Runs after a throwing DrawPage too, because the guard has turned the exception into hr.
  dc.RestoreObjects();
  return hr;
}

HRESULT NUXPrintout::PrintHook2() { return S_OK; }
HRESULT NUXPrintout::PrintHook3(int, int, int) { return S_OK; }
HRESULT NUXPrintout::PrintHook4() { return E_NOTIMPL; }

HRESULT NUXPrintout::GetOwner(IUnknown** owner) {
  if (!owner) return S_OK;
  *owner = owner_.Get();
  if (*owner) (*owner)->AddRef();
  return S_OK;
}

HRESULT NUXPrintout::SetPages(IWYKBitset* pages) {
  return WYKCOM::GuardHResult([&] {
    pages_ = CopyOf(pages);
    return S_OK;
  });
}

int NUXPrintout::IsPageSkipped(int page) {
  if (pages_.IsEmpty()) return 0;
  // The cast below would turn a negative page into a huge index.
  if (page < 0) return 1;
  return pages_.Test(std::uint32_t(page)) ? 0 : 1;
}

HRESULT NUXPrintout::SetOptions(int set, int mask) {
  // Options 5 with set 2 and mask 4 become 3. Bits of set count even outside mask.
  options_ = set | (options_ & ~mask);
  return S_OK;
}

HRESULT NUXPrintout::GetOptions(int* options) {
  if (!options) return E_POINTER;
  *options = options_;
  return S_OK;
}
