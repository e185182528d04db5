/*
 * Forwards a test subject's notifications, attachments and event registrations to the framework's
 * event service, naming the subject as their source. Attachments, detachments and registered ids
 * are noted first, and destruction removes the subject from the service.
 */
#include "tests/framework/TestHandlers.h"

#include "framework/FrameworkAccess.h"

namespace nuxtest {

TestSubject::~TestSubject() {
  if (INUXEventService* events = GetEventService()) events->RemoveSubject(this);
}
HRESULT TestSubject::Notify(DWORD eventId, void* data) { return GetEventService()->Notify(this, eventId, data); }
HRESULT TestSubject::Attach(IObserver* observer) {
  ++attaches;
  return GetEventService()->Attach(this, observer);
}
HRESULT TestSubject::Detach(IObserver* observer) {
  ++detaches;
  return GetEventService()->Detach(this, observer);
}
HRESULT TestSubject::RegisterEvent(IObserver* observer, DWORD eventId, DWORD flags) {
  registered.push_back(eventId);
  return GetEventService()->RegisterEvent(this, observer, eventId, flags);
}

}  // namespace nuxtest
