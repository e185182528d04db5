/*
 * Starts GDI+ in the constructor of a static object and shuts it down in the destructor if that
 * succeeded; a failed start is not retried.
 */
#include "controls/GdiplusStarter.h"

GdiplusStarter::GdiplusStarter() {
  input_.GdiplusVersion = 1;
  input_.DebugEventCallback = nullptr;
  input_.SuppressBackgroundThread = FALSE;
  input_.SuppressExternalCodecs = FALSE;
  started_ = Gdiplus::GdiplusStartup(&token_, &input_, nullptr) == Gdiplus::Ok;
}

GdiplusStarter::~GdiplusStarter() {
  if (started_) Gdiplus::GdiplusShutdown(token_);
}

bool GdiplusStarter::Ensure() {
  static GdiplusStarter starter;
  return starter.started_;
}
