// A framework service, fetched once per process from the framework's
// class-object registry by its service number and cached like the class
// objects (no reference held: the framework keeps its services alive). Null
// when the registry or the service cannot be had; the next call tries again.
#pragma once

#include <atomic>

#include "framework/FrameworkAccess.h"

template <class Itf, NUXServiceId Id>
class NUXServiceAccessor {
 public:
  static Itf* Get();

 private:
  static std::atomic<Itf*>& Cache() {
    static std::atomic<Itf*> cache{nullptr};
    return cache;
  }
  static std::atomic<bool>& Gone() {
    static std::atomic<bool> gone{false};
    return gone;
  }
  static void Clear() { Cache().store(nullptr, std::memory_order_release); }
};

template <class Itf, NUXServiceId Id>
Itf* NUXServiceAccessor<Itf, Id>::Get() {
  if (WYKCOM::detail::IsShutDown()) return nullptr;
  static WYKCOM::detail::AccessorSection section(Gone());
  std::atomic<Itf*>& cache = Cache();
  if (Itf* p = cache.load(std::memory_order_acquire)) return p;
  if (Gone().load()) return nullptr;

  WYKCOM::detail::AccessorLock lock(section);
  if (!cache.load(std::memory_order_relaxed)) {
    IClassObjectRegistry* registry = WYKCOM::GetClassObjectRegistry();
    void* out = nullptr;
    if (registry && SUCCEEDED(registry->GetService(Id, uuidof<Itf>(), &out)) && out) {
      Itf* p = static_cast<Itf*>(out);
      p->Release();  // kept without a reference
      static const bool registered = (WYKCOM::detail::RegisterCacheClearer(&Clear), true);
      (void)registered;
      cache.store(p, std::memory_order_release);
    }
  }
  return cache.load(std::memory_order_acquire);
}
