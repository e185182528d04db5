// Sends framework messages through the framework's dispatcher, stamped with the
// sender for the time of the dispatch, so that a handler can tell a message it
// sent itself.
#pragma once

#include "platform/host/NUXMessages.h"

class NUXMessageSender {
 public:
  NUXMessageSender() = default;
  NUXMessageSender(const NUXMessageSender&) = delete;
  NUXMessageSender& operator=(const NUXMessageSender&) = delete;
  virtual ~NUXMessageSender();

  // Holds a reference to the message for the call and sends it.
  HRESULT Send(IMessageHandler* target, IMessage* message);
  // E_POINTER for a null message; E_FAIL while disabled or without a
  // dispatcher; else the dispatcher's result. Exceptions from the dispatcher
  // pass on after the stamp is cleared.
  virtual HRESULT SendMessage(IMessageHandler* target, IMessage* message);
  // Forgets the owner (releasing it when it was held). Named apart from the
  // documents' Detach, which a class may implement beside it.
  virtual void DetachSender();

  // The new owner is referenced before the old one is released.
  void SetOwner(IMessageHandler* owner, bool keepReference);
  // Borrowed.
  IMessageHandler* GetSenderOwner() const { return m_owner; }
  bool HoldsOwnerReference() const { return m_ownerRef != nullptr; }
  void EnableSending(bool enabled) { m_enabled = enabled; }
  bool IsSendingEnabled() const { return m_enabled; }
  // The identity a message is stamped with.
  const void* SenderIdentity() const { return this; }

 protected:
  IMessageHandler* m_owner = nullptr;
  IMessageHandler* m_ownerRef = nullptr;  // m_owner with a reference, or null
  bool m_enabled = true;
};
