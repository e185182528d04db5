// Keeps GDI+ running from the first call of Ensure to process exit.
#pragma once

#include "platform/win32/gdiplus.h"

class GdiplusStarter {
 public:
  // Starts GDI+ once per process; true while it runs.
  static bool Ensure();

 private:
  GdiplusStarter();
  ~GdiplusStarter();
  Gdiplus::GdiplusStartupInput input_;
  ULONG_PTR token_ = 0;
  bool started_ = false;
};
