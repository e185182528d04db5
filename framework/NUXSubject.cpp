#include "framework/NUXSubject.h"

#include "framework/FrameworkAccess.h"

// Only a framework that is there can hold anything for this subject: the
// service is looked up without loading the framework, which a destructor
// must never do.
NUXSubject::~NUXSubject() {
  if (WYKCOM::detail::IsShutDown()) return;
  void* out = nullptr;
  if (FAILED(CoGetClassObject(CLSID_NUXFrameWork, CLSCTX_ALL, nullptr, uuidof<INUXEventService>(), &out)) || !out)
    return;
  auto* service = static_cast<INUXEventService*>(out);
  service->RemoveSubject(this);
  service->Release();
}

HRESULT NUXSubject::Notify(DWORD eventId, void* data) {
  INUXEventService* service = GetEventService();
  return service ? service->Notify(this, eventId, data) : E_FAIL;
}

HRESULT NUXSubject::Attach(IObserver* observer) {
  INUXEventService* service = GetEventService();
  return service ? service->Attach(this, observer) : E_FAIL;
}

HRESULT NUXSubject::Detach(IObserver* observer) {
  INUXEventService* service = GetEventService();
  return service ? service->Detach(this, observer) : E_FAIL;
}

HRESULT NUXSubject::RegisterEvent(IObserver* observer, DWORD eventId, DWORD flags) {
  INUXEventService* service = GetEventService();
  return service ? service->RegisterEvent(this, observer, eventId, flags) : E_FAIL;
}
