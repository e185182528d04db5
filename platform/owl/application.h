// The application object and the application dictionary, which holds the
// application object of each process.
#pragma once

#include <map>
#include <mutex>

#include "platform/owl/module.h"

namespace OWL {

class TWindow;
class TApplication;

class TAppDictionary {
 public:
  // Process id 0 is the calling process.
  TApplication* GetApplication(DWORD processId = 0) const;
  void Add(TApplication* application, DWORD processId = 0);
  void Remove(TApplication* application);
  void Remove(DWORD processId);

 private:
  mutable std::mutex lock_;
  std::map<DWORD, TApplication*> entries_;
};

// The process-wide dictionary.
TAppDictionary& OWLGetAppDictionary();
// The calling process's application object, or null.
TApplication* GetApplicationObject(DWORD processId = 0);

class TApplication : public TModule {
 public:
  // Over the running executable (or the given instance); enters itself in the
  // dictionary for the calling process and leaves it when destroyed.
  explicit TApplication(LPCWSTR name = nullptr, HINSTANCE instance = nullptr,
                        TAppDictionary& dictionary = OWLGetAppDictionary());
  ~TApplication() override;

  // Borrowed; the application never deletes it here.
  TWindow* GetMainWindow() const { return mainWindow_; }
  void SetMainWindow(TWindow* window) { mainWindow_ = window; }
  // The user-interface language of the application's resources (default English (US)).
  LANGID GetLangId() const { return langId_; }
  void SetLangId(LANGID language) { langId_ = language; }

 private:
  TAppDictionary& dictionary_;
  TWindow* mainWindow_ = nullptr;
  LANGID langId_;
};

}  // namespace OWL
