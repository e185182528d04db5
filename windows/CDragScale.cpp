/*
 * Creates a scale control through a factory obtained from the host's class registry, and keeps the
 * control with its window handle. The factory pointer is cached for the whole process in an atomic
 * that callers read without a lock; only the first fetch takes one. Create must succeed before
 * SetUnits has an effect, and the destructor destroys the window.
 */
#include "windows/CDragScale.h"

#include <atomic>

#include "framework/FrameworkAccess.h"
#include "framework/FrameworkIds.h"
#include "platform/win32/oleidl.h"
#include "platform/win32/user.h"

namespace Oxavent {

namespace {

std::atomic<IDragScaleFactory*>& FactoryCache() {
  static std::atomic<IDragScaleFactory*> cache{nullptr};
  return cache;
}
std::atomic<bool>& FactoryGone() {
  static std::atomic<bool> gone{false};
  return gone;
}
void ClearFactory() { FactoryCache().store(nullptr, std::memory_order_release); }

}  // namespace

IDragScaleFactory* GetDragScaleFactory() {
  if (WYKCOM::detail::IsShutDown()) return nullptr;
  static WYKCOM::detail::AccessorSection section(FactoryGone());
  // The acquire load pairs with the release store below, so a caller that sees the pointer also
  // sees what was written before it.
  if (IDragScaleFactory* p = FactoryCache().load(std::memory_order_acquire)) return p;
  if (FactoryGone().load()) return nullptr;
  WYKCOM::detail::AccessorLock lock(section);
  // Checked again under the lock, since another thread may have filled the cache meanwhile.
  if (!FactoryCache().load(std::memory_order_relaxed)) {
    const DWORD id = HostIdClass<&kHostFrameworkServices, 9>::Get();
    IClassObjectRegistry* registry = WYKCOM::GetClassObjectRegistry();
    void* out = nullptr;
    if (id && registry && SUCCEEDED(registry->GetService(id, uuidof<IDragScaleFactory>(), &out)) && out) {
      auto* factory = static_cast<IDragScaleFactory*>(out);
      factory->Release();  // kept without a reference
      // The static initializer registers the clearer once, even if the cache is emptied and filled
      // again.
      static const bool registered = (WYKCOM::detail::RegisterCacheClearer(&ClearFactory), true);
      (void)registered;
      FactoryCache().store(factory, std::memory_order_release);
    }
  }
  return FactoryCache().load(std::memory_order_acquire);
}

CDragScale::~CDragScale() {
  // The window may already be gone, for instance destroyed along with its parent, so the handle is
  // tested first.
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  window_ = nullptr;
}

bool CDragScale::Create(HWND parent) {
  control_.Release();
  window_ = nullptr;
  IDragScaleFactory* factory = GetDragScaleFactory();
  if (!factory) return false;
  ReleaseInterfacePtr<IScale> made;
  if (FAILED(factory->CreateControl(parent, kScaleMargin, kScaleMargin, id_, orientation_, made.Out())) || !made)
    return false;
  ReleaseInterfacePtr<IOleWindow> window;
  HWND handle = nullptr;
  if (FAILED(made->QueryInterface(uuidof<IOleWindow>(), reinterpret_cast<void**>(window.Out()))) || !window ||
      FAILED(window->GetWindow(&handle)) || !handle)
    return false;
  // The members are set only after each step has succeeded, so a failed call leaves both empty.
  control_ = std::move(made);
  window_ = handle;
  return true;
}

void CDragScale::SetUnits(IWYKString* units) {
  if (control_) control_->SetUnits(nullptr, units);
}

}  // namespace Oxavent
