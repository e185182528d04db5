// Framework services by number, fetched from the class-object registry once per
// process and cached without a reference (the framework keeps them alive). A
// fetch that fails is tried again at the next use; after the framework has
// been shut down at unload every accessor answers null.
#pragma once

#include <atomic>

#include "framework/FrameworkAccess.h"
#include "platform/host/NUXCommands.h"
#include "platform/host/NUXDocuments.h"
#include "platform/host/NUXMessages.h"
#include "platform/win32/synch.h"

template <class Itf, NUXServiceId Id>
class NUXServiceAccessor {
 public:
  static Itf* Get() {
    if (WYKCOM::detail::IsShutDown()) return nullptr;
    static Section section;
    if (Itf* p = Cache().load(std::memory_order_acquire)) return p;
    section.Enter();
    if (!Cache().load(std::memory_order_relaxed)) {
      IClassObjectRegistry* registry = WYKCOM::GetClassObjectRegistry();
      void* out = nullptr;
      if (registry && SUCCEEDED(registry->GetService(Id, uuidof<Itf>(), &out)) && out) {
        Itf* p = static_cast<Itf*>(out);
        p->Release();  // kept without a reference
        static const bool registered = (WYKCOM::detail::RegisterCacheClearer(&Clear), true);
        (void)registered;
        Cache().store(p, std::memory_order_release);
      }
    }
    section.Leave();
    return Cache().load(std::memory_order_acquire);
  }

 private:
  class Section {
   public:
    Section() { InitializeCriticalSectionEx(&m_cs, 4000, 0); }
    ~Section() { DeleteCriticalSection(&m_cs); }
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;
    void Enter() { EnterCriticalSection(&m_cs); }
    void Leave() { LeaveCriticalSection(&m_cs); }

   private:
    CRITICAL_SECTION m_cs;
  };
  static std::atomic<Itf*>& Cache() {
    static std::atomic<Itf*> cache{nullptr};
    return cache;
  }
  static void Clear() { Cache().store(nullptr, std::memory_order_release); }
};

INUXMessageBuilder* GetMessageBuilder();
IGenericClassObject* GetGenericClassObject();
INUXDocumentFactory* GetDocumentFactory();
INUXDocClassFactory* GetDocClassFactory();
INUXCommandService* GetCommandService();
INUXClassEntryService* GetClassEntryService();
