// A device context a printout draws on. It remembers the objects the DC had
// selected when it was taken, so that what a page selected can be put back.
#pragma once

#include <memory>

#include "platform/win32/wingdi.h"

class PrintoutDC {
 public:
  // The caller's DC, which stays the caller's: never deleted here.
  static std::unique_ptr<PrintoutDC> Borrow(HDC hdc);
  // A DC that draws on `screen` while it answers device capabilities and text
  // metrics as `printer` does. Owns the DC it makes; printer must outlive it.
  static std::unique_ptr<PrintoutDC> Preview(HDC screen, const PrintoutDC& printer);

  ~PrintoutDC();
  PrintoutDC(const PrintoutDC&) = delete;
  PrintoutDC& operator=(const PrintoutDC&) = delete;

  HDC GetHDC() const { return hdc_; }
  operator HDC() const { return hdc_; }
  // Selects the DC's first pen, brush, font and bitmap back where others are selected.
  void RestoreObjects();

 private:
  PrintoutDC(HDC hdc, bool owned);

  HDC hdc_;
  bool owned_;
  HGDIOBJ pen_, brush_, font_, bitmap_;
};
