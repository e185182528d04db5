// Hooks through which a host document lets extensions screen the host's own
// messages before the host acts on them.
#pragma once

#include "platform/host/NUXMessages.h"

struct IMessageHook : IUnknown {
  // message: the host's message pointer, borrowed. 1 when the hook consumed the
  // message (the host stops there), 0 to let the host go on.
  virtual LONG STDMETHODCALLTYPE ScreenMessage(IMessage** message) = 0;

 protected:
  ~IMessageHook() = default;
};
OX_DECLARE_IID(IMessageHook, "{249BEAC1-F672-4579-AB54-E99BDEB138AC}");

// On a host recording document (ITarvikDocument answers it).
struct IMessageHookRegistry : IUnknown {
  // The hook is held with one reference; hooks screen in the order they were added.
  virtual HRESULT STDMETHODCALLTYPE AddHook(IMessageHook* hook) = 0;
  // E_FAIL when it is not there.
  virtual HRESULT STDMETHODCALLTYPE RemoveHook(IMessageHook* hook) = 0;

 protected:
  ~IMessageHookRegistry() = default;
};
OX_DECLARE_IID(IMessageHookRegistry, "{65215E3B-AB57-40DD-8507-6E642FDFF2A3}");

// The host's own messages the hooks see.
inline constexpr DWORD kHostCommandMsg = 0x80010016;  // payload: HostCommandPayload
inline constexpr DWORD kTriggerCommand = 0x800D0006;  // the host's trigger command

// Payload of kHostCommandMsg: the command is the second field, its flag the fourth.
struct HostCommandPayload {
  DWORD reserved0;
  DWORD command;
  DWORD reserved2;
  DWORD flag;
};
