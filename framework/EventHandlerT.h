// Event dispatch built into a COM object: the object's own table answers the
// host's commands, observer events and messages directly. The IUnknown part is
// the concrete class's.
#pragma once

#include "framework/EventHandlerBase.h"
#include "framework/MessageHandler.h"
#include "platform/host/NUXEvents.h"

template <int N>
class NUXEventHandlerT;

template <>
class NUXEventHandlerT<1> : public INUXCommandHandler,
                            public IObserver,
                            public NUXEventHandlerBase,
                            public NUXMessageHandler {
 public:
  // Makes sure the framework's event service is reachable.
  NUXEventHandlerT();
  // Leaves the event service.
  ~NUXEventHandlerT() override;

  // The own table: S_OK when an entry ran, S_FALSE when none exists; an
  // exception becomes a failure HRESULT.
  HRESULT STDMETHODCALLTYPE Execute(DWORD id) override;
  HRESULT STDMETHODCALLTYPE UpdateState(DWORD id, INUXCommandEnabler* enabler) override;
  HRESULT STDMETHODCALLTYPE ExecuteWithArgument(DWORD id, DWORD kind, void* data, DWORD value) override;
  HRESULT STDMETHODCALLTYPE Subscribe(ISubject* subject) override;
  HRESULT STDMETHODCALLTYPE OnEvent(ISubject* subject, DWORD eventId, DWORD flags, void* data) override;
  // The filter, the own table, then the listeners; 1 when handled. Also the
  // event-handler base's HandleMessage.
  LONG STDMETHODCALLTYPE HandleMessage(IMessage* message) override;

  IObserver* AsObserver() { return static_cast<IObserver*>(this); }

 protected:
  // The own part of HandleMessage, without the guard.
  LONG HandleOwnMessage(IMessage* message);
};
