// The message hooks of a host recording document. The host screens each of its
// own messages through every hook, in the order they were added, before it
// acts on the message; the first hook that consumes it ends the screening.
#pragma once

#include <vector>

#include "platform/host/IMessageHook.h"

namespace host {

class MessageHooks final : public IMessageHookRegistry {
 public:
  // A new empty registry with count 1.
  static MessageHooks* Create();

  // True when a hook consumed the message (the host then leaves it alone).
  bool Screen(IMessage* message);
  // The host's command message with this command and flag, screened.
  bool ScreenCommand(DWORD command, DWORD flag);
  // A message of this id without payload, screened.
  bool ScreenRequest(DWORD id);
  int Count() const { return int(hooks_.size()); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // E_INVALIDARG for null.
  HRESULT STDMETHODCALLTYPE AddHook(IMessageHook* hook) override;
  HRESULT STDMETHODCALLTYPE RemoveHook(IMessageHook* hook) override;

 private:
  MessageHooks() = default;
  ~MessageHooks();
  LONG refs_ = 1;
  std::vector<IMessageHook*> hooks_;  // one reference each
};

}  // namespace host
