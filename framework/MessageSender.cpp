/*
 * Hands messages to the dispatcher under this sender's identity and keeps the owner in two fields:
 * m_owner for use, m_ownerRef only while a reference is held.
 */
#include "framework/MessageSender.h"

#include <utility>

#include "foundation/InterfacePtr.h"
#include "framework/FrameworkAccess.h"

NUXMessageSender::~NUXMessageSender() {
  if (IMessageHandler* old = std::exchange(m_ownerRef, nullptr)) old->Release();
}

HRESULT NUXMessageSender::Send(IMessageHandler* target, IMessage* message) {
  ReleaseInterfacePtr<IMessage> hold(message);
  return SendMessage(target, message);
}

HRESULT NUXMessageSender::SendMessage(IMessageHandler* target, IMessage* message) {
  if (!message) return E_POINTER;
  if (!m_enabled) return E_FAIL;
  ReleaseInterfacePtr<IMessage> hold(message);
  INUXMessageDispatcher* dispatcher = GetMessageDispatcher();
  if (!dispatcher) return E_FAIL;
  // Declared after hold and so destroyed before it: the stamp is cleared while the message is
  // still referenced.
  struct Stamp {
    IMessage* message;
    ~Stamp() { message->SetSender(nullptr); }
  } stamp{message};
  message->SetSender(SenderIdentity());
  return dispatcher->SendMessage(message, target);
}

void NUXMessageSender::DetachSender() {
  m_owner = nullptr;
  if (IMessageHandler* old = std::exchange(m_ownerRef, nullptr)) old->Release();
}

void NUXMessageSender::SetOwner(IMessageHandler* owner, bool keepReference) {
  IMessageHandler* held = (keepReference && owner) ? owner : nullptr;
  if (held) held->AddRef();
  IMessageHandler* old = std::exchange(m_ownerRef, held);
  m_owner = owner;
  // Released last, when both fields already show the new owner, because a release can run foreign
  // code.
  if (old) old->Release();
}
