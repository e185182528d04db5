// TModule: a loaded library or the library instance of the code itself, with
// its resources; TModuleProc binds one of its functions by name or ordinal.
#pragma once

#include <string>

#include "platform/owl/except.h"
#include "platform/win32/module.h"
#include "platform/win32/resources.h"

namespace OWL {

class TModule {
 public:
  // Loads the named library when shouldLoad; when it does not load and mustLoad,
  // throws TXInvalidModule; otherwise the module stays unloaded (IsLoaded false).
  // The library is freed with the module object.
  explicit TModule(LPCWSTR name, bool shouldLoad = true, bool mustLoad = false, bool addToList = true);
  // Over a module that is loaded already (the library's own instance, or null
  // for the running executable); the object never frees it.
  TModule(LPCWSTR name, HINSTANCE instance, bool addToList = true);
  virtual ~TModule();
  TModule(const TModule&) = delete;
  TModule& operator=(const TModule&) = delete;

  HINSTANCE GetHandle() const { return handle_; }
  operator HINSTANCE() const { return handle_; }
  bool IsLoaded() const { return handle_ != nullptr || wrapsExecutable_; }
  const std::wstring& GetName() const { return name_; }
  void SetName(LPCWSTR name) { name_ = name ? name : L""; }
  std::wstring GetModuleFileName() const;

  FARPROC GetProcAddress(LPCSTR name) const;
  // Into a buffer (the length, 0 when absent), or as a text (empty when absent).
  int LoadString(UINT id, LPWSTR buffer, int size) const;
  std::wstring LoadString(UINT id) const;
  HRSRC FindResource(LPCWSTR name, LPCWSTR type) const;
  HRSRC FindResourceEx(LPCWSTR name, LPCWSTR type, LANGID language) const;
  HGLOBAL LoadResource(HRSRC resource) const;
  DWORD SizeofResource(HRSRC resource) const;

  // The module object made for a handle (the first one listed), or null.
  static TModule* FindModule(HINSTANCE instance);

 private:
  std::wstring name_;
  HINSTANCE handle_ = nullptr;
  bool owned_ = false;  // loaded by this object, freed by it
  bool listed_ = false;
  bool wrapsExecutable_ = false;
};

template <class Signature>
class TModuleProc;

// Binds a function of a module by name (or ordinal); throws TXInvalidModule when
// the module is not loaded or lacks it. The module must outlive the binder.
template <class R, class... Args>
class TModuleProc<R(Args...)> {
 public:
  using Function = R (*)(Args...);
  TModuleProc(const TModule& module, LPCSTR name) : proc_(Bind(module, name)) {}
  R operator()(Args... args) const { return proc_(args...); }
  Function Get() const { return proc_; }

 private:
  static Function Bind(const TModule& module, LPCSTR name) {
    FARPROC p = module.IsLoaded() ? module.GetProcAddress(name) : nullptr;
    if (!p) {
      std::wstring what = IS_INTRESOURCE(name) ? L"#" + std::to_wstring(LOWORD(name)) : std::wstring();
      if (!IS_INTRESOURCE(name))
        for (const char* c = name; *c; ++c) what += wchar_t(static_cast<unsigned char>(*c));
      throw TXInvalidModule(L"Function " + what + L" is missing from " + module.GetName());
    }
    return reinterpret_cast<Function>(p);
  }
  Function proc_;
};

}  // namespace OWL
