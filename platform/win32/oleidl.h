// IOleWindow: an object that has a window.
#pragma once

#include "platform/win32/unknwn.h"
#include "platform/win32/windef.h"

struct IOleWindow : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) = 0;
  virtual HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enterMode) = 0;

 protected:
  // Protected, so holders of an IOleWindow pointer cannot delete the object and must give up their
  // reference with Release.
  ~IOleWindow() = default;
};
OX_DECLARE_IID(IOleWindow, "{00000114-0000-0000-C000-000000000046}");
