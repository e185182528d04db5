// The stand-in host application object: the class object of
// CLSID_HostApplication, answering IHostApplication. Tests and the host program
// make one, set what it reports, and register it with COM.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/IHostApplication.h"

namespace host {

class HostApplication final : public IHostApplication, public IHostColours {
 public:
  HostApplication() = default;
  ~HostApplication();  // revokes the registration
  HostApplication(const HostApplication&) = delete;
  HostApplication& operator=(const HostApplication&) = delete;

  // Registers this object as the class object of CLSID_HostApplication.
  HRESULT Register();
  void Revoke();

  void SetMainWindow(HWND window);
  void SetMode(LONG mode, LONG value);
  // The answer of GetUILanguage (a failing result leaves the language untouched).
  void SetUILanguage(LANGID language, HRESULT result = S_OK);
  std::vector<std::wstring> BuildNotes() const;
  std::vector<std::pair<std::wstring, std::wstring>> HelpRequests() const;  // (topic, book)
  // References held by others (COM's table among them).
  LONG References() const { return refs_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  // The owner deletes the object; the count tells who still holds it.
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs_); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs_); }
  HRESULT STDMETHODCALLTYPE GetMode(LONG reserved, LONG* mode, LONG* value) override;
  HRESULT STDMETHODCALLTYPE GetMainWindow(HWND* window) override;
  HRESULT STDMETHODCALLTYPE GetUILanguage(LANGID* language) override;
  HRESULT STDMETHODCALLTYPE GetPropertyStore(IApplicationProperties** store) override;
  HRESULT STDMETHODCALLTYPE ShowHelpTopic(IWYKString* topic, IWYKString* book) override;
  HRESULT STDMETHODCALLTYPE NoteModuleBuild(LONG reserved, IWYKString* text) override;
  // IHostColours: the host's sixteen-colour table (index 7 is light grey).
  HRESULT STDMETHODCALLTYPE GetColour(int index, COLORREF* colour) override;
  HRESULT STDMETHODCALLTYPE GetColourCount(int* count) override;

 private:
  std::atomic<LONG> refs_{0};
  mutable std::mutex lock_;
  DWORD cookie_ = 0;
  HWND mainWindow_ = nullptr;
  LONG mode_ = 0;
  LONG modeValue_ = 0;
  LANGID language_ = 0x0409;
  HRESULT languageResult_ = S_OK;
  std::vector<std::wstring> buildNotes_;
  std::vector<std::pair<std::wstring, std::wstring>> helpRequests_;
};

}  // namespace host
