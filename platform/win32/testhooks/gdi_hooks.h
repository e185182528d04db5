// Test hooks of the drawing layer: print settings and writing pixels to PNG.
// Never called by module code.
#pragma once

#include <string>

#include "platform/win32/wingdi.h"

namespace win32::testhooks {

// The printer every printer DC stands for. A DOCINFOW output name wins over
// outputPath; with neither, jobs go to a numbered file in the temporary folder.
struct PrintSettings {
  double widthMm = 210;
  double heightMm = 297;
  int dpi = 300;
  std::string outputPath;
};
void SetPrintSettings(const PrintSettings& settings);
PrintSettings GetPrintSettings();
void ResetPrintSettings();
std::string LastPrintFile();  // the PDF of the last finished job

bool WriteBitmapPng(HBITMAP bitmap, const char* path);
bool WriteDcPng(HDC hdc, const char* path);  // the DC's raster pixels

}  // namespace win32::testhooks
