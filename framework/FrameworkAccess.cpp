#include "framework/FrameworkAccess.h"

#include <string>

#include "foundation/MessageBox.h"
#include "foundation/XWYK.h"
#include "platform/owl/filename.h"
#include "platform/win32/messagebox.h"
#include "platform/win32/module.h"
#include "platform/win32/process.h"

namespace WYKCOM {

namespace {

constexpr std::size_t kMaxClearers = 64;
constexpr std::size_t kMaxLoadFailureText = 511;

// Constant-initialised, so that they are usable from any static constructor or
// destructor of the module.
std::atomic<bool> g_shutDown{false};
std::atomic<std::size_t> g_clearerCount{0};
std::atomic<void (*)()> g_clearers[kMaxClearers];

// The framework library as this module loaded it.
HMODULE g_library = nullptr;
DWORD g_cookie = 0;

void ClearCaches() {
  std::size_t n = g_clearerCount.load();
  if (n > kMaxClearers) n = kMaxClearers;
  for (std::size_t i = 0; i < n; ++i)
    if (void (*clear)() = g_clearers[i].load()) clear();
}

// OLE initialised for the module, once per process; every successful result
// (S_FALSE too: OLE was already initialised on the thread) is balanced at unload.
class OleInitialization {
 public:
  OleInitialization() {
    HRESULT hr = OleInitialize(nullptr);
    if (FAILED(hr)) throw XWYK(hr);
  }
  ~OleInitialization() { OleUninitialize(); }
  OleInitialization(const OleInitialization&) = delete;
  OleInitialization& operator=(const OleInitialization&) = delete;
};

// The framework library loaded and registered, once per process; its
// destructor is the shutdown step at unload.
class FrameworkLibrary {
 public:
  FrameworkLibrary() { LoadFramework(); }
  ~FrameworkLibrary() {
    g_shutDown.store(true);
    ClearCaches();
    if (g_cookie != 0) CoRevokeClassObject(g_cookie);
    g_cookie = 0;
    if (g_library) FreeLibrary(g_library);
    g_library = nullptr;
  }
  FrameworkLibrary(const FrameworkLibrary&) = delete;
  FrameworkLibrary& operator=(const FrameworkLibrary&) = delete;
};

[[noreturn]] void FailLoading(const std::wstring& path) {
  std::wstring text = L"Tarvik failed to load " + path;
  if (text.size() > kMaxLoadFailureText) text.resize(kMaxLoadFailureText);
  ShowMessageBox(nullptr, text.c_str(), L"Tarvik load failed", MB_OK);
  ExitProcess(UINT(-1));
}

std::wstring FrameworkLibraryPath() {
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  OWL::TFileName name(exe);
  name.MergeParts(OWL::TFileName::FullName, OWL::TFileName(L"Nux.dll"));
  return name.Canonical();
}

}  // namespace

void LoadFramework() {
  if (g_library) FreeLibrary(g_library);
  g_library = nullptr;
  g_cookie = 0;

  std::wstring path = FrameworkLibraryPath();
  HMODULE library = LoadLibraryW(path.c_str());
  auto entry = library ? reinterpret_cast<PFN_DLLGETCLASSOBJECT>(GetProcAddress(library, "DllGetClassObject"))
                       : nullptr;
  if (!entry) FailLoading(path);

  IUnknown* object = nullptr;
  HRESULT hr = entry(CLSID_NUXFrameWork, IID_IUnknown, reinterpret_cast<void**>(&object));
  if (FAILED(hr) || !object) {
    FreeLibrary(library);
    throw XHResult(FAILED(hr) ? hr : E_POINTER);
  }
  DWORD cookie = 0;
  hr = CoRegisterClassObject(CLSID_NUXFrameWork, object, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  object->Release();  // COM holds its own reference now
  if (FAILED(hr)) {
    FreeLibrary(library);
    throw XHResult(hr);
  }
  g_library = library;
  g_cookie = cookie;
}

void EnsureFrameworkLoaded() {
  IUnknown* probe = nullptr;
  if (SUCCEEDED(CoGetClassObject(CLSID_NUXFrameWork, CLSCTX_ALL, nullptr, IID_IUnknown,
                                 reinterpret_cast<void**>(&probe)))) {
    // The framework is there; the caller's interface is simply not offered.
    if (probe) probe->Release();
    return;
  }
  // A constructor that throws leaves its static unset: the next call tries again.
  static const OleInitialization ole;
  static const FrameworkLibrary framework;
}

namespace detail {

bool TryEnsureFrameworkLoaded() noexcept {
  // Both exceptions have written their start-up log line; the module's static
  // construction must not end the host.
  try {
    EnsureFrameworkLoaded();
    return true;
  } catch (const XWYK&) {
    return false;
  } catch (const XHResult&) {
    return false;
  }
}

bool IsShutDown() noexcept { return g_shutDown.load(); }

void RegisterCacheClearer(void (*clear)()) noexcept {
  std::size_t i = g_clearerCount.fetch_add(1);
  if (i < kMaxClearers) g_clearers[i].store(clear);
}

}  // namespace detail

IClassObjectRegistry* GetClassObjectRegistry() {
  return COMClassObjectAccessor<IClassObjectRegistry, CLSID_NUXFrameWork>::Get();
}

IHostApplication* GetHostApplication() {
  return COMClassObjectAccessor<IHostApplication, CLSID_HostApplication>::Get();
}

}  // namespace WYKCOM

INUXEventService* GetEventService() { return COMClassObjectAccessor<INUXEventService, CLSID_NUXFrameWork>::Get(); }

INUXMessageDispatcher* GetMessageDispatcher() {
  return COMClassObjectAccessor<INUXMessageDispatcher, CLSID_NUXFrameWork>::Get();
}

INUXIdRegistry* GetIdRegistry() { return COMClassObjectAccessor<INUXIdRegistry, CLSID_NUXFrameWork>::Get(); }
