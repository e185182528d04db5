// Keys of the objects stored with a host document: bare framework messages.
#pragma once

#include "platform/host/NUXMessageCreator.h"

// The framework's message creator (service 0x8000000A), fetched once and kept
// without a reference; null when the framework can't be reached.
INUXMessageCreator* GetMessageCreator();

// *key receives the key message for a persisted-object class id, one reference
// for the caller. E_FAIL without a message creator.
HRESULT MakeObjectKey(DWORD persistClassId, IMessage** key);
