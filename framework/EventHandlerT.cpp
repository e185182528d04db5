/*
 * Puts the base's event-table lookups behind the host's COM interfaces, with a guard around each
 * call. Subscribe registers the tables' observer ids with a subject, whose events come back
 * through OnEvent to the same tables.
 */
#include "framework/EventHandlerT.h"

#include "framework/ComEntry.h"
#include "framework/FrameworkAccess.h"

NUXEventHandlerT<1>::NUXEventHandlerT() { GetEventService(); }

NUXEventHandlerT<1>::~NUXEventHandlerT() {
  // Null once the framework has been shut down at unload.
  if (INUXEventService* events = GetEventService()) events->RemoveObserver(AsObserver());
}

HRESULT NUXEventHandlerT<1>::Execute(DWORD id) {
  // The table's 0 and 1 are already S_OK and S_FALSE.
  return WYKCOM::GuardHResult([&] { return HRESULT(ExecuteCommand(id)); });
}

HRESULT NUXEventHandlerT<1>::UpdateState(DWORD id, INUXCommandEnabler* enabler) {
  return WYKCOM::GuardHResult([&] { return HRESULT(UpdateCommand(id, enabler)); });
}

HRESULT NUXEventHandlerT<1>::ExecuteWithArgument(DWORD id, DWORD kind, void* data, DWORD value) {
  return WYKCOM::GuardHResult([&] { return HRESULT(ExecuteCommandValue(id, kind, data, value)); });
}

HRESULT NUXEventHandlerT<1>::Subscribe(ISubject* subject) {
  return WYKCOM::GuardHResult([&] {
    RegisterAction action(subject, AsObserver());
    ForEachEntry(action);
    return S_OK;
  });
}

HRESULT NUXEventHandlerT<1>::OnEvent(ISubject* subject, DWORD eventId, DWORD, void* data) {
  return WYKCOM::GuardHResult([&] {
    // The result is dropped: an event without an entry also answers S_OK.
    InvokeObserverEvent(subject, eventId, data);
    return S_OK;
  });
}

LONG NUXEventHandlerT<1>::HandleMessage(IMessage* message) {
  return WYKCOM::GuardFlag([&] { return HandleOwnMessage(message); });
}

LONG NUXEventHandlerT<1>::HandleOwnMessage(IMessage* message) {
  if (!Filter(message)) return 0;
  // A void handler answers 0, so the listeners still get the message.
  if (WYKCOM::GuardFlag([&] { return DispatchMessage(message); }) == 1) return 1;
  return NUXMessageHandler::HandleMessage(message);
}
