// The host application object, fetched as the class object of
// CLSID_HostApplication with the interface IHostApplication.
#pragma once

#include "platform/host/IWYKString.h"
#include "platform/win32/windef.h"

inline constexpr CLSID CLSID_HostApplication = win32::GuidFromString("{09C5C1C7-6AEE-4EF7-AD48-5301E8BC3775}");

struct IApplicationProperties;

struct IHostApplication : IUnknown {
  // The host's mode (0: an interactive session) and a value that goes with it.
  virtual HRESULT STDMETHODCALLTYPE GetMode(LONG reserved, LONG* mode, LONG* value) = 0;
  // The host's main window; null while it has none.
  virtual HRESULT STDMETHODCALLTYPE GetMainWindow(HWND* window) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetUILanguage(LANGID* language) = 0;
  // Adds a reference; S_FALSE and null when the host has no property store.
  virtual HRESULT STDMETHODCALLTYPE GetPropertyStore(IApplicationProperties** store) = 0;
  virtual HRESULT STDMETHODCALLTYPE ShowHelpTopic(IWYKString* topic, IWYKString* book) = 0;
  // The build text of an extension, for the host's start-up log.
  virtual HRESULT STDMETHODCALLTYPE NoteModuleBuild(LONG reserved, IWYKString* text) = 0;

 protected:
  ~IHostApplication() = default;
};
OX_DECLARE_IID(IHostApplication, "{70380571-34EA-11D3-8099-005004AD3C53}");

// The host application's colour table: colour indices (as display
// preferences store them) to colours. Answered by the host application object.
struct IHostColours : IUnknown {
  // E_INVALIDARG for an index outside the table.
  virtual HRESULT STDMETHODCALLTYPE GetColour(int index, COLORREF* colour) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetColourCount(int* count) = 0;

 protected:
  ~IHostColours() = default;
};
OX_DECLARE_IID(IHostColours, "{4EBE8A1C-A218-4A6C-A970-12116A1A59BC}");
