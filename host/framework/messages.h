// Framework messages: the message object and the builder that makes them.
#pragma once

#include "platform/host/NUXMessages.h"

namespace nux {

// A new message with one reference for the caller.
IMessage* NewMessage(DWORD id, DWORD flags, ULONGLONG value, void* payload);

// The builder service (one per process, lives as long as the library).
INUXMessageBuilder* MessageBuilder();

// Hands the message to the target's HandleMessage: S_OK when handled, else S_FALSE.
HRESULT Dispatch(IMessage* message, IMessageHandler* target);

}  // namespace nux
