/*
 * Makes messages that carry just an id, by calling NewMessage with no flags, value or payload; the
 * caller owns the one reference, and a failed allocation gives E_OUTOFMEMORY.
 */
#include "host/framework/message_creator.h"

#include "host/framework/messages.h"
#include "host/framework/services.h"

namespace nux {

namespace {
class Creator final : public INUXMessageCreator {
 public:
  NUX_STATIC_IUNKNOWN(INUXMessageCreator)
  HRESULT STDMETHODCALLTYPE CreateKeyMessage(DWORD id, IMessage** message) override {
    if (!message) return E_POINTER;
    *message = NewMessage(id, 0, 0, nullptr);
    return *message ? S_OK : E_OUTOFMEMORY;
  }
};
}  // namespace

INUXMessageCreator* MessageCreator() {
  static Creator creator;
  return &creator;
}

}  // namespace nux
