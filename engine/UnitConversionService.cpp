/*
 * Looks up an interface pointer on first demand and caches it in an atomic. Once it is stored,
 * calls return it from a lock-free load; a miss takes the lock and asks the registry. Forget
 * resets the same atomic to null.
 */
#include "engine/UnitConversionService.h"

#include <atomic>

#include "framework/FrameworkAccess.h"
#include "framework/FrameworkIds.h"

namespace Oxavent {

namespace {
std::atomic<IUnitConversionFactory*> g_factory{nullptr};
std::atomic<bool> g_gone{false};
void Forget() { g_factory.store(nullptr, std::memory_order_release); }
}  // namespace

IUnitConversionFactory* GetUnitConversionFactory() {
  if (WYKCOM::detail::IsShutDown()) return nullptr;
  static WYKCOM::detail::AccessorSection section(g_gone);
  if (IUnitConversionFactory* p = g_factory.load(std::memory_order_acquire)) return p;
  if (g_gone.load()) return nullptr;
  WYKCOM::detail::AccessorLock lock(section);
  // Checked again under the lock, since another thread may have stored the pointer while this one
  // waited.
  if (!g_factory.load(std::memory_order_relaxed)) {
    const DWORD id = HostIdClass<&kUnitConversionServiceFamily, 0>::Get();
    IClassObjectRegistry* registry = id ? WYKCOM::GetClassObjectRegistry() : nullptr;
    void* out = nullptr;
    if (registry && SUCCEEDED(registry->GetService(id, uuidof<IUnitConversionFactory>(), &out)) && out) {
      auto* factory = static_cast<IUnitConversionFactory*>(out);
      factory->Release();  // kept without a reference
      // The static registers Forget once, and before the pointer is stored, so no cached value
      // exists without its clearer.
      static const bool registered = (WYKCOM::detail::RegisterCacheClearer(&Forget), true);
      (void)registered;
      g_factory.store(factory, std::memory_order_release);
    }
  }
  return g_factory.load(std::memory_order_acquire);
}

}  // namespace Oxavent
