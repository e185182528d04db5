#include "framework/MessageHandler.h"

#include <algorithm>

#include "foundation/InterfacePtr.h"

NUXMessageHandler::NUXMessageHandler() { NUXMessageSender::SetOwner(this, false); }

// A handler being destroyed is held by no parent any more (the parent's
// reference would have kept it alive), so only the listeners and the owner go.
NUXMessageHandler::~NUXMessageHandler() {
  m_parent = nullptr;
  ReleaseListeners();
  NUXMessageSender::DetachSender();
}

LONG NUXMessageHandler::HandleMessage(IMessage* message) {
  for (unsigned i = 0; i < m_listeners.GetCount();) {
    ReleaseInterfacePtr<IMessageHandler> listener(m_listeners[i]);
    if (listener && listener->HandleMessage(message)) return 1;
    // Listeners are appended, so the one called can only have moved down (when
    // earlier ones left): go on just after where it stands now, or from where
    // it stood when it has left.
    unsigned at = std::min(i + 1, m_listeners.GetCount());
    while (at > 0 && m_listeners[at - 1] != listener.Get()) --at;
    i = at > 0 ? at : i;
  }
  return 0;
}

HRESULT NUXMessageHandler::AddListener(IMessageHandler* listener) {
  if (!listener) return E_INVALIDARG;
  m_listeners.Add(listener);
  listener->SetOwner(this);
  return S_OK;
}

HRESULT NUXMessageHandler::RemoveListener(IMessageHandler* listener) {
  if (!listener) return S_FALSE;
  if (m_listeners.Find(listener) == unsigned(-1)) return E_FAIL;
  ReleaseInterfacePtr<IMessageHandler> hold(listener);
  listener->SetOwner(nullptr);
  m_listeners.Remove(listener);
  return S_OK;
}

HRESULT NUXMessageHandler::SetOwner(IMessageHandler* parent) {
  m_parent = parent;
  if (!parent) {
    NUXMessageSender::SetOwner(this, false);
    return S_OK;
  }
  ReleaseInterfacePtr<IMessageHandler> root;
  parent->GetOwner(root.Out());
  // A parent that names no owner is the root itself.
  IMessageHandler* owner = root ? root.Get() : parent;
  NUXMessageSender::SetOwner(owner, owner != parent);
  return S_OK;
}

HRESULT NUXMessageHandler::GetOwner(IMessageHandler** owner) {
  if (!owner) return S_OK;
  *owner = m_owner;
  if (m_owner) m_owner->AddRef();
  return S_OK;
}

bool NUXMessageHandler::Filter(IMessage* message) {
  if (!message) return false;
  DWORD flags = 0;
  message->GetFlags(&flags);
  if (!(flags & kNUXMsgNotBackToSender)) return true;
  VARIANT_BOOL sent = VARIANT_FALSE;
  message->WasSentBy(SenderIdentity(), &sent);
  return sent == VARIANT_FALSE;
}

void NUXMessageHandler::DetachSender() {
  // Leaving the parent may drop the last reference to this handler: the count
  // is held until the end (while it is being destroyed the count can't reach 0).
  AddRef();
  if (IMessageHandler* parent = m_parent) {
    m_parent = nullptr;
    parent->RemoveListener(this);
  }
  ReleaseListeners();
  NUXMessageSender::DetachSender();
  Release();
}

void NUXMessageHandler::ReleaseListeners() {
  while (m_listeners.GetCount()) {
    ReleaseInterfacePtr<IMessageHandler> listener(m_listeners[m_listeners.GetCount() - 1]);
    m_listeners.Remove(listener.Get());
    listener->SetOwner(nullptr);
  }
}
