/*
 * Forwards commands, observer events and messages to the bound handler, and turns exceptions into
 * return values at this boundary. Commands and events do nothing while no handler is bound,
 * whereas messages still reach the listeners. Subscribe walks the handler's entries to register
 * the proxy as observer, and the events then come back through OnEvent.
 */
#include "framework/ProxyEventHandler.h"

#include "foundation/InterfacePtr.h"
#include "framework/ComEntry.h"
#include "framework/CppEventHandler.h"
#include "framework/FrameworkAccess.h"

NUXProxyEventHandlerBase::~NUXProxyEventHandlerBase() {
  if (NUXCppEventHandler* handler = m_handler) {
    // Cleared before the handler is called, so that a call coming back finds the proxy unbound.
    // The handler is told only if it still names this proxy.
    m_handler = nullptr;
    if (handler->GetProxy() == this) handler->DetachProxy();
  }
  if (INUXEventService* events = GetEventService()) events->RemoveObserver(AsObserver());
}

HRESULT NUXProxyEventHandlerBase::Execute(DWORD id) {
  return WYKCOM::GuardHResult([&] { return m_handler ? HRESULT(m_handler->ExecuteCommand(id)) : S_OK; });
}

HRESULT NUXProxyEventHandlerBase::UpdateState(DWORD id, INUXCommandEnabler* enabler) {
  return WYKCOM::GuardHResult([&] { return m_handler ? HRESULT(m_handler->UpdateCommand(id, enabler)) : S_OK; });
}

HRESULT NUXProxyEventHandlerBase::ExecuteWithArgument(DWORD id, DWORD kind, void* data, DWORD value) {
  return WYKCOM::GuardHResult(
      [&] { return m_handler ? HRESULT(m_handler->ExecuteCommandValue(id, kind, data, value)) : S_OK; });
}

HRESULT NUXProxyEventHandlerBase::Subscribe(ISubject* subject) {
  return WYKCOM::GuardHResult([&] {
    if (!m_handler) return S_FALSE;
    RegisterAction action(subject, AsObserver());
    m_handler->ForEachEntry(action);
    return S_OK;
  });
}

HRESULT NUXProxyEventHandlerBase::OnEvent(ISubject* subject, DWORD eventId, DWORD, void* data) {
  return WYKCOM::GuardHResult([&] {
    // The handler's result is not passed on to the subject.
    if (m_handler) m_handler->InvokeObserverEvent(subject, eventId, data);
    return S_OK;
  });
}

LONG NUXProxyEventHandlerBase::HandleMessage(IMessage* message) {
  return WYKCOM::GuardFlag([&]() -> LONG {
    if (!Filter(message)) return 0;
    // Stays 0 if GetFlags writes nothing, which skips the sender check.
    DWORD flags = 0;
    message->GetFlags(&flags);
    if ((flags & kNUXMsgNotBackToSender) && m_handler) {
      VARIANT_BOOL sent = VARIANT_FALSE;
      message->WasSentBy(m_handler->SenderIdentity(), &sent);
      // The handler's own message, marked as not for its sender, stops here: neither table nor
      // listeners see it.
      if (sent != VARIANT_FALSE) return 0;
    }
    // A table handler that fails counts as not handled: the listeners still run.
    if (m_handler && WYKCOM::GuardFlag([&] { return m_handler->DispatchMessage(message); }) == 1) return 1;
    // Also reached when unbound, or when the table answers anything but 1.
    return NUXMessageHandler::HandleMessage(message);
  });
}

void* NUXProxyEventHandler::FindInterface(REFIID riid) {
  return WYK::FindComInterface<IMessageHandler, INUXCommandHandler, IObserver>(this, riid);
}
