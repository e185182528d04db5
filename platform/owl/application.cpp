/*
 * Maps process ids to application objects behind a mutex; an application adds itself when built
 * and removes itself when destroyed, so lookups hand out pointers the map does not own.
 */
#include "platform/owl/application.h"

#include "platform/win32/process.h"

namespace OWL {

namespace {
DWORD Pid(DWORD processId) { return processId ? processId : GetCurrentProcessId(); }
}  // namespace

TApplication* TAppDictionary::GetApplication(DWORD processId) const {
  std::lock_guard<std::mutex> g(lock_);
  auto it = entries_.find(Pid(processId));
  return it == entries_.end() ? nullptr : it->second;
}
void TAppDictionary::Add(TApplication* application, DWORD processId) {
  std::lock_guard<std::mutex> g(lock_);
  // A later application of the same process replaces the earlier entry.
  entries_[Pid(processId)] = application;
}
void TAppDictionary::Remove(TApplication* application) {
  std::lock_guard<std::mutex> g(lock_);
  // Searches by object, not id, so an application that was already replaced removes nothing of its
  // successor's.
  for (auto it = entries_.begin(); it != entries_.end();)
    it = it->second == application ? entries_.erase(it) : std::next(it);
}
void TAppDictionary::Remove(DWORD processId) {
  std::lock_guard<std::mutex> g(lock_);
  entries_.erase(Pid(processId));
}

TAppDictionary& OWLGetAppDictionary() {
  // Never deleted, so applications destroyed during process exit can still remove themselves.
  static auto* dictionary = new TAppDictionary;  // lives as long as the process
  return *dictionary;
}

TApplication* GetApplicationObject(DWORD processId) { return OWLGetAppDictionary().GetApplication(processId); }

TApplication::TApplication(LPCWSTR name, HINSTANCE instance, TAppDictionary& dictionary)
    : TModule(name, instance), dictionary_(dictionary), langId_(GetUserDefaultUILanguage()) {
  dictionary_.Add(this);
}

TApplication::~TApplication() { dictionary_.Remove(this); }

}  // namespace OWL
