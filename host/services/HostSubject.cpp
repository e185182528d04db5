/*
 * Keeps the attached observers, each with the event ids it answers, and passes raised events to
 * them. Attach comes before RegisterEvent, which only edits an existing record; Notify picks its
 * targets from those records. Attach takes one reference per observer, which Detach or the
 * destructor drops.
 */
#include "host/services/HostSubject.h"

#include <algorithm>

#include "platform/win32/interlocked.h"

namespace host {

HostSubject* HostSubject::Create() { return new HostSubject(); }

HostSubject::~HostSubject() {
  for (Record& r : observers_) r.observer->Release();
}

HostSubject::Record* HostSubject::Find(IObserver* observer) {
  for (Record& r : observers_)
    if (r.observer == observer) return &r;
  return nullptr;
}

HRESULT HostSubject::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<ISubject>())) {
    *ppv = static_cast<ISubject*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG HostSubject::AddRef() { return ULONG(InterlockedIncrement(&refs_)); }

ULONG HostSubject::Release() {
  const LONG n = InterlockedDecrement(&refs_);
  if (n == 0) delete this;
  return ULONG(n);
}

HRESULT HostSubject::Notify(DWORD eventId, void* data) {
  std::vector<std::pair<IObserver*, DWORD>> targets;
  for (const Record& r : observers_)
    if (r.events.count(eventId)) targets.emplace_back(r.observer, r.flags);
  // OnEvent may detach observers; these references keep every target's pointer valid until its
  // turn.
  for (auto& t : targets) t.first->AddRef();
  for (auto& [observer, flags] : targets) {
    if (Find(observer)) observer->OnEvent(this, eventId, flags, data);  // skipped once detached
    observer->Release();
  }
  return targets.empty() ? S_FALSE : S_OK;
}

HRESULT HostSubject::Attach(IObserver* observer) {
  if (!observer) return E_INVALIDARG;
  if (Find(observer)) return S_FALSE;
  observer->AddRef();
  // The record goes in before Subscribe, so that a RegisterEvent call made from inside it finds
  // the observer.
  observers_.push_back(Record{observer, {}, 0});
  observer->Subscribe(this);
  return S_OK;
}

HRESULT HostSubject::Detach(IObserver* observer) {
  auto it = std::find_if(observers_.begin(), observers_.end(), [&](const Record& r) { return r.observer == observer; });
  if (it == observers_.end()) return S_FALSE;
  IObserver* gone = it->observer;
  observers_.erase(it);
  gone->Release();
  return S_OK;
}

HRESULT HostSubject::RegisterEvent(IObserver* observer, DWORD eventId, DWORD flags) {
  Record* r = Find(observer);
  if (!r) return E_INVALIDARG;
  r->events.insert(eventId);
  // Flags gather per observer, not per event: id 5 registered with 1 and id 6 with 2 are both
  // delivered with 3.
  r->flags |= flags;
  return S_OK;
}

}  // namespace host
