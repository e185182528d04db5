// The observers of every subject. Observers are held without references: an
// observer removes itself when it goes, a subject asks for its records to be
// dropped when it goes.
#pragma once

#include <mutex>
#include <set>
#include <vector>

#include "platform/host/NUXEvents.h"

namespace nux {

class EventService {
 public:
  // Attaching asks the observer to subscribe (it registers its event ids).
  HRESULT Attach(ISubject* subject, IObserver* observer);
  HRESULT Detach(ISubject* subject, IObserver* observer);
  // E_INVALIDARG when the observer is not attached to the subject.
  HRESULT RegisterEvent(ISubject* subject, IObserver* observer, DWORD eventId, DWORD flags);
  // Every attached observer that registered the id, in attach order; S_FALSE
  // when none did. The list is taken before the first call, so observers may
  // detach while they hear of the event.
  HRESULT Notify(ISubject* subject, DWORD eventId, void* data);
  HRESULT RemoveObserver(IObserver* observer);
  HRESULT RemoveSubject(ISubject* subject);

  // For the tests.
  int ObserverCount();

 private:
  struct Record {
    ISubject* subject;
    IObserver* observer;
    std::set<DWORD> events;
    DWORD flags = 0;
  };
  Record* Find(ISubject* subject, IObserver* observer);

  std::recursive_mutex lock_;
  std::vector<Record> records_;
};

}  // namespace nux
