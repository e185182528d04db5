/*
 * Wraps a library handle, either loaded here and freed with the object or borrowed from the
 * caller, and passes function and resource lookups to Win32 with that handle. Objects that ask for
 * it are entered in a process-wide list, which FindModule searches to get from a handle back to
 * its object. The lock guards that list only, not the modules in it.
 */
#include "platform/owl/module.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace OWL {
namespace {
std::mutex g_lock;
std::vector<TModule*>& List() {
  // Never deleted, so a static TModule destroyed at process exit can still take itself off the
  // list.
  static auto* list = new std::vector<TModule*>;  // lives as long as the process
  return *list;
}
}  // namespace

TModule::TModule(LPCWSTR name, bool shouldLoad, bool mustLoad, bool addToList) : name_(name ? name : L"") {
  if (shouldLoad && name && *name) {
    handle_ = LoadLibraryW(name);
    owned_ = handle_ != nullptr;
  }
  // Throws before the object is listed; the destructor does not run after a throwing constructor
  // and could not remove it.
  if (!handle_ && mustLoad) throw TXInvalidModule(L"The library " + name_ + L" could not be loaded");
  if (addToList) {
    std::lock_guard<std::mutex> g(g_lock);
    List().push_back(this);
    listed_ = true;
  }
}

// A null instance stands for the executable, so wrapsExecutable_ is what makes IsLoaded true in
// spite of the null handle.
TModule::TModule(LPCWSTR name, HINSTANCE instance, bool addToList)
    : name_(name ? name : L""), handle_(instance), wrapsExecutable_(instance == nullptr) {
  if (addToList) {
    std::lock_guard<std::mutex> g(g_lock);
    List().push_back(this);
    listed_ = true;
  }
}

TModule::~TModule() {
  // Unlisted before the library is freed, so FindModule cannot hand out a module whose library is
  // already gone.
  if (listed_) {
    std::lock_guard<std::mutex> g(g_lock);
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
  }
  if (owned_) FreeLibrary(handle_);
}

std::wstring TModule::GetModuleFileName() const {
  wchar_t buf[MAX_PATH];
  DWORD n = ::GetModuleFileNameW(handle_, buf, MAX_PATH);
  // A result of MAX_PATH means the path was cut off; an empty string is returned then, as on
  // failure.
  return std::wstring(buf, n < MAX_PATH ? n : 0);
}

FARPROC TModule::GetProcAddress(LPCSTR name) const { return ::GetProcAddress(handle_, name); }

int TModule::LoadString(UINT id, LPWSTR buffer, int size) const { return ::LoadStringW(handle_, id, buffer, size); }

std::wstring TModule::LoadString(UINT id) const {
  const wchar_t* p = nullptr;
  // With size 0, LoadStringW stores a pointer to the resource text itself. That text need not end
  // in a zero, so the length n bounds the copy.
  int n = ::LoadStringW(handle_, id, reinterpret_cast<LPWSTR>(&p), 0);
  return n > 0 && p ? std::wstring(p, size_t(n)) : std::wstring();
}

HRSRC TModule::FindResource(LPCWSTR name, LPCWSTR type) const { return ::FindResourceW(handle_, name, type); }
HRSRC TModule::FindResourceEx(LPCWSTR name, LPCWSTR type, LANGID language) const {
  // Win32 takes the type before the name here, the reverse of this method's order.
  return ::FindResourceExW(handle_, type, name, language);
}
HGLOBAL TModule::LoadResource(HRSRC resource) const { return ::LoadResource(handle_, resource); }
DWORD TModule::SizeofResource(HRSRC resource) const { return ::SizeofResource(handle_, resource); }

TModule* TModule::FindModule(HINSTANCE instance) {
  std::lock_guard<std::mutex> g(g_lock);
  for (TModule* m : List())
    if (m->handle_ == instance) return m;
  return nullptr;
}

}  // namespace OWL
