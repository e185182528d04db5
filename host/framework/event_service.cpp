/*
 * Keeps one record for each attached pair of subject and observer, and passes a subject's events
 * to the observers whose record holds the event id. Attach has to come first, as RegisterEvent
 * only extends an existing record. The recursive mutex guards the list but is released before any
 * observer is called.
 */
#include "host/framework/event_service.h"

#include <algorithm>

namespace nux {

// Call with the lock held; the pointer is good only until the list changes.
EventService::Record* EventService::Find(ISubject* subject, IObserver* observer) {
  for (Record& r : records_)
    if (r.subject == subject && r.observer == observer) return &r;
  return nullptr;
}

HRESULT EventService::Attach(ISubject* subject, IObserver* observer) {
  if (!subject || !observer) return E_INVALIDARG;
  {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (Find(subject, observer)) return S_FALSE;
    records_.push_back(Record{subject, observer, {}, 0});
  }
  // Comes after the record is stored, since RegisterEvent would otherwise fail when called from
  // Subscribe.
  observer->Subscribe(subject);
  return S_OK;
}

HRESULT EventService::Detach(ISubject* subject, IObserver* observer) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  auto it = std::find_if(records_.begin(), records_.end(),
                         [&](const Record& r) { return r.subject == subject && r.observer == observer; });
  if (it == records_.end()) return S_FALSE;
  records_.erase(it);
  return S_OK;
}

HRESULT EventService::RegisterEvent(ISubject* subject, IObserver* observer, DWORD eventId, DWORD flags) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  Record* r = Find(subject, observer);
  if (!r) return E_INVALIDARG;
  r->events.insert(eventId);
  // Flags gather per record, not per event: registering one id with 1 and another with 2 delivers
  // both with 3.
  r->flags |= flags;
  return S_OK;
}

HRESULT EventService::Notify(ISubject* subject, DWORD eventId, void* data) {
  std::vector<std::pair<IObserver*, DWORD>> targets;
  {
    std::lock_guard<std::recursive_mutex> g(lock_);
    for (const Record& r : records_)
      if (r.subject == subject && r.events.count(eventId)) targets.emplace_back(r.observer, r.flags);
  }
  for (auto [observer, flags] : targets) {
    // An observer that went during an earlier call is skipped.
    {
      std::lock_guard<std::recursive_mutex> g(lock_);
      if (!Find(subject, observer)) continue;
    }
    observer->OnEvent(subject, eventId, flags, data);
  }
  // Tells whether anyone had registered the id, even if all of them were skipped.
  return targets.empty() ? S_FALSE : S_OK;
}

HRESULT EventService::RemoveObserver(IObserver* observer) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  auto end = std::remove_if(records_.begin(), records_.end(), [&](const Record& r) { return r.observer == observer; });
  bool any = end != records_.end();
  records_.erase(end, records_.end());
  return any ? S_OK : S_FALSE;
}

HRESULT EventService::RemoveSubject(ISubject* subject) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  auto end = std::remove_if(records_.begin(), records_.end(), [&](const Record& r) { return r.subject == subject; });
  bool any = end != records_.end();
  records_.erase(end, records_.end());
  return any ? S_OK : S_FALSE;
}

int EventService::ObserverCount() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  // Counts records, so an observer attached to two subjects counts twice.
  return int(records_.size());
}

}  // namespace nux
