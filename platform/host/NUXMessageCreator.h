// Framework service 0x8000000A: bare message objects, used as the keys of the
// objects a host document stores.
#pragma once

#include "platform/host/NUXMessages.h"

struct INUXMessageCreator : IUnknown {
  // *message receives a new message of that id, without flags or payload, with
  // one reference.
  virtual HRESULT STDMETHODCALLTYPE CreateKeyMessage(DWORD id, IMessage** message) = 0;

 protected:
  ~INUXMessageCreator() = default;
};
OX_DECLARE_IID(INUXMessageCreator, "{9D2010C0-F064-11D1-B370-008048E6CE18}");
