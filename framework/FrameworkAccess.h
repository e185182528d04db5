// The module's way to the host's extension framework and the host application:
// COM class objects fetched on first use and cached for the life of the process.
// When the framework's class object is missing, the module initialises OLE,
// loads the framework library from the host executable's folder, registers its
// class object with COM and tries again; at unload it undoes exactly that.
//
// Every accessor answers null when its object cannot be had, also when loading
// the framework failed (the failure is in the start-up log, and the next call
// tries again) and after the framework was shut down at unload. Callers test the
// result.
#pragma once

#include <atomic>

#include "platform/host/IHostApplication.h"
#include "platform/host/NUXFramework.h"
#include "platform/win32/com.h"
#include "platform/win32/synch.h"

namespace WYKCOM {

// Called by an accessor whose fetch failed. Returns at once when the framework's
// class object is there; otherwise initialises OLE (once) and loads the
// framework (once). Throws XWYK when OLE cannot be initialised, XHResult when
// the library cannot deliver or register its class object; a library that is
// missing or has no DllGetClassObject ends the process with status -1.
void EnsureFrameworkLoaded();
// Loads "Nux.dll" from the host executable's folder and registers its class
// object; through EnsureFrameworkLoaded only.
void LoadFramework();

namespace detail {
// EnsureFrameworkLoaded, with its failures stopped here: false when it threw.
bool TryEnsureFrameworkLoaded() noexcept;
// True once the framework this module loaded has been shut down at unload.
bool IsShutDown() noexcept;
// Registers a function that forgets one accessor's cached pointer; all of them
// run at shutdown, before the framework library is freed.
void RegisterCacheClearer(void (*clear)()) noexcept;

// The critical section of one accessor (spin count 4000): made on first use,
// deleted at unload, when it sets `gone` for callers that come later still.
class AccessorSection {
 public:
  explicit AccessorSection(std::atomic<bool>& gone) : m_gone(gone) { InitializeCriticalSectionEx(&m_cs, 4000, 0); }
  ~AccessorSection() {
    m_gone.store(true);
    DeleteCriticalSection(&m_cs);
  }
  AccessorSection(const AccessorSection&) = delete;
  AccessorSection& operator=(const AccessorSection&) = delete;
  void Enter() { EnterCriticalSection(&m_cs); }
  void Leave() { LeaveCriticalSection(&m_cs); }

 private:
  std::atomic<bool>& m_gone;
  CRITICAL_SECTION m_cs;
};

class AccessorLock {
 public:
  explicit AccessorLock(AccessorSection& s) : m_section(s) { m_section.Enter(); }
  ~AccessorLock() { m_section.Leave(); }
  AccessorLock(const AccessorLock&) = delete;
  AccessorLock& operator=(const AccessorLock&) = delete;

 private:
  AccessorSection& m_section;
};

// A process-wide pointer of one accessor (Key), cached without a reference:
// the object's owner keeps it alive for the life of the process. The first
// fetch is serialised; later calls only read the cache. The cache is emptied
// at unload and stays empty once its section is gone.
template <class Key, class Itf>
class CachedInterface {
 public:
  // The cached pointer, else what fetch() answers: an object with one
  // reference, which the cache keeps without it (null: nothing, asked again
  // next time).
  template <class Fetch>
  static Itf* Get(Fetch&& fetch) {
    if (IsShutDown()) return nullptr;
    static AccessorSection section(Gone());
    std::atomic<Itf*>& cache = Cache();
    if (Itf* p = cache.load(std::memory_order_acquire)) return p;
    if (Gone().load()) return nullptr;

    AccessorLock lock(section);
    if (!cache.load(std::memory_order_relaxed)) {
      if (Itf* p = fetch()) {
        p->Release();  // kept without a reference
        static const bool registered = (RegisterCacheClearer(&Clear), true);
        (void)registered;
        cache.store(p, std::memory_order_release);
      }
    }
    return cache.load(std::memory_order_acquire);
  }

 private:
  static std::atomic<Itf*>& Cache() {
    static std::atomic<Itf*> cache{nullptr};
    return cache;
  }
  // Set when the section has been deleted at unload.
  static std::atomic<bool>& Gone() {
    static std::atomic<bool> gone{false};
    return gone;
  }
  static void Clear() { Cache().store(nullptr, std::memory_order_release); }
};
}  // namespace detail

}  // namespace WYKCOM

// The process-wide cached class object of `Clsid` as `Itf`. The pointer holds no
// reference: the object's owner keeps it alive for the life of the process.
// Without the class object the framework library is loaded once and asked again.
template <class Itf, CLSID Clsid>
class COMClassObjectAccessor {
 public:
  static Itf* Get() {
    return WYKCOM::detail::CachedInterface<COMClassObjectAccessor, Itf>::Get([]() -> Itf* {
      void* out = nullptr;
      HRESULT hr = Fetch(&out);
      if (FAILED(hr)) {
        if (!WYKCOM::detail::TryEnsureFrameworkLoaded()) return nullptr;
        out = nullptr;
        hr = Fetch(&out);
      }
      return SUCCEEDED(hr) ? static_cast<Itf*>(out) : nullptr;
    });
  }

 private:
  static HRESULT Fetch(void** out) { return CoGetClassObject(Clsid, CLSCTX_ALL, nullptr, uuidof<Itf>(), out); }
};

namespace WYKCOM {
// The framework's class-object registry: its services and class-object registration.
IClassObjectRegistry* GetClassObjectRegistry();
// The host application: its main window, language and build report.
IHostApplication* GetHostApplication();
}  // namespace WYKCOM

INUXEventService* GetEventService();
INUXMessageDispatcher* GetMessageDispatcher();
INUXIdRegistry* GetIdRegistry();
