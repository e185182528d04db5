// Makes a module object an event source. The framework's event service holds
// the observers; every operation passes the call on with this subject. The
// deriving class gives the IUnknown.
#pragma once

#include "platform/host/NUXEvents.h"

class NUXSubject : public ISubject {
 public:
  NUXSubject() = default;
  NUXSubject(const NUXSubject&) = delete;
  NUXSubject& operator=(const NUXSubject&) = delete;
  // Asks the event service, when the framework is there, to forget everything
  // it holds for this subject. Never loads the framework.
  virtual ~NUXSubject();

  // The event service's answers; E_FAIL when the service can't be had.
  HRESULT STDMETHODCALLTYPE Notify(DWORD eventId, void* data) override;
  HRESULT STDMETHODCALLTYPE Attach(IObserver* observer) override;
  HRESULT STDMETHODCALLTYPE Detach(IObserver* observer) override;
  HRESULT STDMETHODCALLTYPE RegisterEvent(IObserver* observer, DWORD eventId, DWORD flags) override;
};
