// The framework's progress indicators, and its copy service.
#pragma once

#include "platform/host/IWYKString.h"

struct IProgressIndicator : IUnknown {
  // Non-zero: the user cancelled.
  virtual int STDMETHODCALLTYPE SetPercent(int percent) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetText(IWYKString* text) = 0;

 protected:
  ~IProgressIndicator() = default;
};
OX_DECLARE_IID(IProgressIndicator, "{5B8E1F02-6A3C-4D97-8E21-C4F0A7B93D16}");

struct IProgressFactory : IUnknown {
  // *indicator with one reference.
  virtual HRESULT STDMETHODCALLTYPE CreateIndicator(int kind, IWYKString* title, IWYKString* text1, IWYKString* text2,
                                                    int flags, IProgressIndicator** indicator) = 0;

 protected:
  ~IProgressFactory() = default;
};
OX_DECLARE_IID(IProgressFactory, "{D9CF6C34-C00C-4792-A17D-9D8311972BF2}");

// Framework service 0x8000001A: readies the host for a copy to the clipboard.
struct ICopyService : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Prepare(DWORD flags) = 0;

 protected:
  ~ICopyService() = default;
};
OX_DECLARE_IID(ICopyService, "{9CDD1CAA-22E0-4468-9026-A92EE8B4844E}");
inline constexpr DWORD kCopyServiceId = 0x8000001A;
// Number of the progress factory within the framework services' family.
inline constexpr DWORD kProgressFactoryNumber = 16;
