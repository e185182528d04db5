// Helpers of the child-process scenarios of the framework-access tests: what a
// child reports, and stand-ins it registers.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "framework/FrameworkAccess.h"
#include "platform/win32/codepage.h"
#include "platform/win32/module.h"
#include "platform/win32/testhooks/module_hooks.h"
#include "platform/win32/testhooks/responder.h"
#include "tests/support/child_process.h"

namespace fwtest {

inline std::string Narrow(const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return std::string();
  std::string out(std::size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
  out.resize(std::size_t(n) - 1);
  return out;
}

inline std::wstring Wide(const char* text) {
  int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (n <= 1) return std::wstring();
  std::wstring out(std::size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, &out[0], n);
  out.resize(std::size_t(n) - 1);
  return out;
}

// Points the framework library's name at a library of the build.
inline void UseFrameworkLibrary(const char* path) { win32::testhooks::SetFrameworkLibraryPath(Wide(path)); }

inline void Report(const std::string& key, const std::string& value) {
  std::printf("@ %s=%s\n", key.c_str(), value.c_str());
  std::fflush(stdout);
}
inline void Report(const std::string& key, const char* value) { Report(key, std::string(value)); }
inline void Report(const std::string& key, bool value) { Report(key, std::string(value ? "1" : "0")); }
inline void Report(const std::string& key, long long value) { Report(key, std::to_string(value)); }
inline void Report(const std::string& key, int value) { Report(key, std::to_string(value)); }

// The "@ key=value" lines of a child's output.
inline std::map<std::string, std::string> Reported(const std::string& out) {
  std::map<std::string, std::string> got;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("@ ", 0) != 0) continue;
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    got[line.substr(2, eq - 2)] = line.substr(eq + 1);
  }
  return got;
}

inline std::wstring ExecutableFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring p(path);
  return p.substr(0, p.find_last_of(L'/'));
}

inline std::wstring BaseName(const std::wstring& path) {
  std::size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

inline int CountEvents(win32::testhooks::LoaderEvent::Kind kind) {
  int n = 0;
  for (const auto& e : win32::testhooks::LoaderEvents())
    if (e.kind == kind) ++n;
  return n;
}

inline std::string LastLoadName() {
  std::wstring name;
  for (const auto& e : win32::testhooks::LoaderEvents())
    if (e.kind == win32::testhooks::LoaderEvent::Load) name = e.name;
  return Narrow(name);
}

// The loader's events as "Kind:file ..." with the file names only.
inline std::string EventSummary() {
  static const char* const kinds[] = {"Load", "LoadFailed", "Free", "Unload"};
  std::string out;
  for (const auto& e : win32::testhooks::LoaderEvents()) {
    if (!out.empty()) out += ' ';
    out += kinds[e.kind];
    out += ':';
    out += Narrow(BaseName(e.name));
  }
  return out;
}

// Whether OLE is initialised on this thread by someone else.
inline bool OleHeldByOthers() {
  HRESULT hr = OleInitialize(nullptr);
  if (SUCCEEDED(hr)) OleUninitialize();
  return hr == S_FALSE;
}

inline bool FrameworkRegistered() {
  IUnknown* probe = nullptr;
  HRESULT hr = CoGetClassObject(CLSID_NUXFrameWork, CLSCTX_ALL, nullptr, IID_IUnknown, reinterpret_cast<void**>(&probe));
  if (probe) probe->Release();
  return SUCCEEDED(hr);
}

// Written at exit, after the module's own unload steps (their statics are made
// later than this registration, so they are undone earlier).
inline void ReportAtExit() {
  Report("exit-events", EventSummary());
  Report("exit-framework-registered", FrameworkRegistered());
  Report("exit-ole-balanced", !OleHeldByOthers());
  int before = CountEvents(win32::testhooks::LoaderEvent::Load);
  Report("exit-accessor", WYKCOM::GetClassObjectRegistry() == nullptr ? "null" : "set");
  Report("exit-loads", CountEvents(win32::testhooks::LoaderEvent::Load) - before);
}

inline void ReportLoaderEventsAtExit() {
  // Touch the stand-ins first, so that their state outlives the report.
  win32::testhooks::LoaderEvents();
  FrameworkRegistered();
  OleHeldByOthers();
  std::atexit(ReportAtExit);
}

// A framework class object that counts how often each interface is asked for.
class CountingFramework final : public IClassObjectRegistry,
                                public INUXIdRegistry,
                                public INUXEventService,
                                public INUXMessageDispatcher {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<IClassObjectRegistry>())) {
      *ppv = static_cast<IClassObjectRegistry*>(this);
      if (!IsEqualIID(riid, IID_IUnknown)) ++m_registryFetches;
    } else if (IsEqualIID(riid, uuidof<INUXIdRegistry>())) {
      *ppv = static_cast<INUXIdRegistry*>(this);
    } else if (IsEqualIID(riid, uuidof<INUXEventService>())) {
      *ppv = static_cast<INUXEventService*>(this);
    } else if (IsEqualIID(riid, uuidof<INUXMessageDispatcher>())) {
      *ppv = static_cast<INUXMessageDispatcher*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++m_refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--m_refs); }
  HRESULT STDMETHODCALLTYPE GetService(NUXServiceId, REFIID, void** ppv) override {
    if (ppv) *ppv = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE RegisterClassObject(IUnknown*) override { return S_OK; }

  int Fetches(REFIID riid) const { return IsEqualIID(riid, uuidof<IClassObjectRegistry>()) ? m_registryFetches.load() : -1; }
  int References() const { return m_refs; }

 private:
  std::atomic<int> m_refs{0};
  std::atomic<int> m_registryFetches{0};
};

// Registered with COM for the rest of the process (COM's table keeps it).
inline CountingFramework* RegisterCountingFramework() {
  auto* framework = new CountingFramework;
  DWORD cookie = 0;
  CoRegisterClassObject(CLSID_NUXFrameWork, static_cast<IClassObjectRegistry*>(framework), CLSCTX_INPROC_SERVER,
                        REGCLS_MULTIPLEUSE, &cookie);
  return framework;
}

struct Scenario {
  const char* name;
  void (*run)();
};

// In a child: runs the scenario it was started for. In the parent: nothing.
template <std::size_t N>
void RunScenarioIfChild(const Scenario (&scenarios)[N]) {
  for (const Scenario& s : scenarios) {
    if (oxtest::IsChild(s.name)) {
      s.run();
      return;
    }
  }
  GTEST_SKIP() << "runs only as a child process";
}

}  // namespace fwtest
