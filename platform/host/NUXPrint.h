// Printouts and the host's print service. An extension hands the service a
// printout; the service sets up device contexts and asks the printout for its
// name, page count and pages.
#pragma once

#include "platform/host/IWYKBitset.h"
#include "platform/win32/oleauto.h"
#include "platform/win32/windef.h"

// Printout kinds of GetKind.
inline constexpr int kNUXPrintoutPlot = 2;
inline constexpr int kNUXPrintoutTable = 3;

// Slot order is binding: INUXPrintout's operations, then INUXPrintoutEx's.
struct INUXPrintout : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetKind(int* kind) = 0;
  // A BSTR already in the slot is freed first; an empty name gives null.
  virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* name) = 0;
  // page: the page rectangle in device units. printer: the printer's DC, or
  // null when the pages go to the screen DC only. Neither DC passes to the
  // printout: before the caller deletes them it sets up with neither, and the
  // printout lets go of both.
  virtual HRESULT STDMETHODCALLTYPE SetupDC(const RECT* page, HDC screen, HDC printer) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPageCount(int* count) = 0;
  // Once at the start of every print run.
  virtual HRESULT STDMETHODCALLTYPE BeginPrinting() = 0;
  virtual HRESULT STDMETHODCALLTYPE PrintHook1() = 0;
  // Non-zero when no page follows the one before `page`: the service asks
  // before each page n with n, so before the first with 0.
  virtual int STDMETHODCALLTYPE IsLastPage(int page) = 0;
  // Draws page (from 0) into rect on the DCs of the last SetupDC.
  virtual HRESULT STDMETHODCALLTYPE PrintPage(int page, const RECT* rect) = 0;
  virtual HRESULT STDMETHODCALLTYPE PrintHook2() = 0;

 protected:
  ~INUXPrintout() = default;
};
OX_DECLARE_IID(INUXPrintout, "{90A2D5E0-CF63-11D3-80CD-005004AD3C53}");

struct INUXPrintoutEx : INUXPrintout {
  virtual HRESULT STDMETHODCALLTYPE PrintHook3(int first, int second, int third) = 0;
  virtual HRESULT STDMETHODCALLTYPE PrintHook4() = 0;
  // *owner receives the object the printout belongs to with one reference, or null.
  virtual HRESULT STDMETHODCALLTYPE GetOwner(IUnknown** owner) = 0;

 protected:
  ~INUXPrintoutEx() = default;
};
OX_DECLARE_IID(INUXPrintoutEx, "{6E20F842-83CB-4BD6-B034-F2D7CB61CBC6}");

// The pages and options of a printout.
struct INUXPrintoutType : IUnknown {
  // pages: the pages to print (bit n is page n); an empty set prints every page.
  // Borrowed: the printout keeps a copy.
  virtual HRESULT STDMETHODCALLTYPE SetPages(IWYKBitset* pages) = 0;
  // 1 when the page is left out, 0 when it is printed.
  virtual int STDMETHODCALLTYPE IsPageSkipped(int page) = 0;
  // options = set | (options & ~mask).
  virtual HRESULT STDMETHODCALLTYPE SetOptions(int set, int mask) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetOptions(int* options) = 0;

 protected:
  ~INUXPrintoutType() = default;
};
OX_DECLARE_IID(INUXPrintoutType, "{6B845783-88B5-4D7B-9737-1BDC0C396BA9}");

// The host's print service. The printouts it is given are held with a
// reference for as long as it needs them.
struct IHostPrintService : IUnknown {
  // Prints the printout at once. flag: 1 from a view, 2 for a report.
  virtual HRESULT STDMETHODCALLTYPE PrintPrintout(INUXPrintout* printout, int flag) = 0;
  // Keeps the printout for the next print command.
  virtual HRESULT STDMETHODCALLTYPE SubmitPrintout(INUXPrintout* printout) = 0;
  // *canPrint: VARIANT_TRUE when a printer is there.
  virtual HRESULT STDMETHODCALLTYPE CanPrint(VARIANT_BOOL* canPrint) = 0;
  // Prints what was submitted since the last print command.
  virtual HRESULT STDMETHODCALLTYPE RunPrintCommand() = 0;

 protected:
  ~IHostPrintService() = default;
};
OX_DECLARE_IID(IHostPrintService, "{A3F0C1E4-5B27-4D8E-9C61-2E7B4F90D153}");
