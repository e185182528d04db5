// IMessageHandler with listeners and an owner chain. The IUnknown part is the
// concrete COM class's.
#pragma once

#include "foundation/Containers/InterfaceArray.h"
#include "framework/MessageSender.h"
#include "platform/host/NUXMessages.h"

// IMessageHandler over ISimpleMessageHandler, with nothing implemented.
class UnimplementedIMessageHandler : public IMessageHandler {
 protected:
  ~UnimplementedIMessageHandler() = default;
};

class NUXMessageHandler : public UnimplementedIMessageHandler, public NUXMessageSender {
 public:
  // Top level: its own owner, no parent, no listeners.
  NUXMessageHandler();
  ~NUXMessageHandler() override;

  // The listener loop: 1 at the first listener that handles the message, else
  // 0. It reads the list anew at every step, so a listener added meanwhile is
  // reached; each is held for its call, so one that removes itself neither dies
  // mid-call nor makes the loop skip the next.
  LONG STDMETHODCALLTYPE HandleMessage(IMessage* message) override;
  // Holds the listener and makes this handler its parent. E_INVALIDARG for null.
  HRESULT STDMETHODCALLTYPE AddListener(IMessageHandler* listener) override;
  // S_FALSE for null; E_FAIL (nothing changed) when it is not a listener.
  HRESULT STDMETHODCALLTYPE RemoveListener(IMessageHandler* listener) override;
  HRESULT STDMETHODCALLTYPE SetOwner(IMessageHandler* parent) override;
  HRESULT STDMETHODCALLTYPE GetOwner(IMessageHandler** owner) override;

  // Whether this handler may handle the message: not when it is marked
  // not-back-to-sender and this handler's sender part sent it.
  virtual bool Filter(IMessage* message);
  // Leaves the parent, orphans and releases the listeners, forgets the owner.
  void DetachSender() override;

  IMessageHandler* GetParent() const { return m_parent; }
  unsigned GetListenerCount() const { return m_listeners.GetCount(); }
  using NUXMessageSender::SetOwner;

 protected:
  // Orphans and releases every listener, last first.
  void ReleaseListeners();

  InterfaceArray<IMessageHandler> m_listeners{8};
  IMessageHandler* m_parent = nullptr;  // borrowed: the parent holds this one
};
