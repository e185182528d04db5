/*
 * Makes key messages through the framework's message creator, setting the caller's pointer to null
 * before the lookup or the call can fail.
 */
#include "framework/MessageCreator.h"

#include "framework/FrameworkServices.h"

INUXMessageCreator* GetMessageCreator() {
  return NUXServiceAccessor<INUXMessageCreator, kNUXMessageCreatorService>::Get();
}

HRESULT MakeObjectKey(DWORD persistClassId, IMessage** key) {
  if (!key) return E_POINTER;
  *key = nullptr;
  INUXMessageCreator* creator = GetMessageCreator();
  if (!creator) return E_FAIL;
  return creator->CreateKeyMessage(persistClassId, key);
}
