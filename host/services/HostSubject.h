// The host recording document as an event source: observers attach, register
// the event ids they answer, and hear of each raised event with its record.
#pragma once

#include <set>
#include <vector>

#include "platform/host/NUXEvents.h"

namespace host {

class HostSubject final : public ISubject {
 public:
  // A new subject with count 1.
  static HostSubject* Create();

  // Notify with a record of the host document's events (borrowed for the call).
  HRESULT Raise(DWORD eventId, void* record) { return Notify(eventId, record); }
  int ObserverCount() const { return int(observers_.size()); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // Calls the observer's events to the observers that registered the id, in
  // attach order; S_FALSE when none did.
  HRESULT STDMETHODCALLTYPE Notify(DWORD eventId, void* data) override;
  // Holds a reference and lets the observer subscribe; S_FALSE when attached already.
  HRESULT STDMETHODCALLTYPE Attach(IObserver* observer) override;
  HRESULT STDMETHODCALLTYPE Detach(IObserver* observer) override;
  // E_INVALIDARG for an observer not attached.
  HRESULT STDMETHODCALLTYPE RegisterEvent(IObserver* observer, DWORD eventId, DWORD flags) override;

 private:
  struct Record {
    IObserver* observer;  // one reference
    std::set<DWORD> events;
    DWORD flags;
  };
  HostSubject() = default;
  ~HostSubject();
  Record* Find(IObserver* observer);

  LONG refs_ = 1;
  std::vector<Record> observers_;
};

}  // namespace host
