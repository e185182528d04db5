#include "framework/NUXSubject.h"

#include "framework/FrameworkAccess.h"

NUXSubject::~NUXSubject() {
  if (INUXEventService* service = GetEventService()) service->RemoveSubject(this);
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
