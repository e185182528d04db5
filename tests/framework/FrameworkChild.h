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
#include "tests/foundation/ChildReport.h"

namespace fwtest {

using childtest::Narrow;
using childtest::Report;
using childtest::Reported;
using childtest::RunScenarioIfChild;
using childtest::Scenario;
using childtest::Wide;


// Points the framework library's name at a library of the build.
inline void UseFrameworkLibrary(const char* path) { win32::testhooks::SetFrameworkLibraryPath(Wide(path)); }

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
  // Answers `service` for `serviceId` (any interface asked for), nothing else.
  HRESULT STDMETHODCALLTYPE GetService(NUXServiceId id, REFIID, void** ppv) override {
    ++m_serviceCalls;
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!m_service || id != m_serviceId) return E_NOINTERFACE;
    m_service->AddRef();
    *ppv = m_service;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RegisterClassObject(IUnknown*) override { return S_OK; }
  // The services themselves are not exercised here.
  HRESULT STDMETHODCALLTYPE GetClassNumber(const GUID*, WORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetGuid(WORD, GUID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetClassCount(DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IdToText(DWORD, DWORD, IWYKString**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TextToId(DWORD, IWYKString*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Notify(ISubject*, DWORD, void*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Attach(ISubject*, IObserver*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Detach(ISubject*, IObserver*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RegisterEvent(ISubject*, IObserver*, DWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RemoveObserver(IObserver*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RemoveSubject(ISubject*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SendMessage(IMessage*, IMessageHandler*) override { return E_NOTIMPL; }

  void OfferService(NUXServiceId id, IUnknown* service) {
    m_serviceId = id;
    m_service = service;
  }
  int ServiceCalls() const { return m_serviceCalls; }

  int Fetches(REFIID riid) const { return IsEqualIID(riid, uuidof<IClassObjectRegistry>()) ? m_registryFetches.load() : -1; }
  int References() const { return m_refs; }

 private:
  std::atomic<int> m_refs{0};
  std::atomic<int> m_registryFetches{0};
  std::atomic<int> m_serviceCalls{0};
  NUXServiceId m_serviceId = 0;
  IUnknown* m_service = nullptr;
};

// Registered with COM for the rest of the process (COM's table keeps it).
inline CountingFramework* RegisterCountingFramework() {
  auto* framework = new CountingFramework;
  DWORD cookie = 0;
  CoRegisterClassObject(CLSID_NUXFrameWork, static_cast<IClassObjectRegistry*>(framework), CLSCTX_INPROC_SERVER,
                        REGCLS_MULTIPLEUSE, &cookie);
  return framework;
}

}  // namespace fwtest
