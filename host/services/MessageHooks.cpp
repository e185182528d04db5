/*
 * Runs a message past a list of hooks until one consumes it. ScreenCommand and ScreenRequest build
 * a message, pass it to Screen and then drop their reference to it. AddHook and RemoveHook edit
 * the list that Screen copies, and each entry owns one reference.
 */
#include "host/services/MessageHooks.h"

#include <algorithm>

#include "host/services/HostMessage.h"
#include "platform/win32/interlocked.h"

namespace host {

MessageHooks* MessageHooks::Create() { return new MessageHooks(); }

MessageHooks::~MessageHooks() {
  for (IMessageHook* h : hooks_) h->Release();
}

bool MessageHooks::Screen(IMessage* message) {
  // A hook may add or remove hooks while it runs, so the pass uses a copy with its own references:
  // a hook removed midway is still asked, one added midway is not.
  std::vector<IMessageHook*> all = hooks_;
  for (IMessageHook* h : all) h->AddRef();
  bool consumed = false;
  for (IMessageHook* h : all) {
    // The loop goes on after a hook consumes the message, because the remaining references must
    // still be given back.
    if (!consumed && h->ScreenMessage(&message) != 0) consumed = true;
    h->Release();
  }
  return consumed;
}

bool MessageHooks::ScreenCommand(DWORD command, DWORD flag) {
  HostCommandPayload payload{0, command, 0, flag};
  HostMessage* m = HostMessage::Create(kHostCommandMsg, 0, &payload, sizeof payload);
  const bool consumed = Screen(m);
  m->Release();
  return consumed;
}

bool MessageHooks::ScreenRequest(DWORD id) {
  HostMessage* m = HostMessage::Create(id);
  const bool consumed = Screen(m);
  m->Release();
  return consumed;
}

HRESULT MessageHooks::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<IMessageHookRegistry>())) {
    *ppv = static_cast<IMessageHookRegistry*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG MessageHooks::AddRef() { return ULONG(InterlockedIncrement(&refs_)); }

ULONG MessageHooks::Release() {
  const LONG n = InterlockedDecrement(&refs_);
  if (n == 0) delete this;
  return ULONG(n);
}

HRESULT MessageHooks::AddHook(IMessageHook* hook) {
  if (!hook) return E_INVALIDARG;
  hook->AddRef();
  hooks_.push_back(hook);
  return S_OK;
}

// Drops one entry: a hook added twice needs two removals.
HRESULT MessageHooks::RemoveHook(IMessageHook* hook) {
  auto it = std::find(hooks_.begin(), hooks_.end(), hook);
  if (it == hooks_.end()) return E_FAIL;
  IMessageHook* removed = *it;
  hooks_.erase(it);
  removed->Release();
  return S_OK;
}

}  // namespace host
