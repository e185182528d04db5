/*
 * Makes message objects and passes them to handlers. The builder service and other callers go
 * through NewMessage, which returns null when memory runs out, and Dispatch turns a handler's yes
 * or no into an HRESULT. Apart from the sender, a message does not change once it is made.
 */
#include "host/framework/messages.h"

#include <new>

#include "host/services/ComObject.h"

namespace nux {
namespace {

class Message final : public host::ComObject<IMessage> {
 public:
  // The 64-bit value packs two things: the low half is the value and a nonzero high half says that
  // there is one. So 0x0000000100000005 reads as 5 and present, while 0x5 reads as 5 and not
  // present.
  Message(DWORD id, DWORD flags, ULONGLONG value, void* payload)
      : id_(id), flags_(flags), value_(DWORD(value)), present_(DWORD(value >> 32) != 0), payload_(payload) {}

  HRESULT STDMETHODCALLTYPE GetId(DWORD* id) override {
    if (!id) return E_POINTER;
    *id = id_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetFlags(DWORD* flags) override {
    if (!flags) return E_POINTER;
    *flags = flags_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPayload(void** payload) override {
    if (!payload) return E_POINTER;
    *payload = payload_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetSender(const void* sender) override {
    sender_ = sender;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE WasSentBy(const void* sender, VARIANT_BOOL* result) override {
    // Senders are only compared by address, so the pointer is not followed. A null sender never
    // matches, even when none has been set.
    if (!result) return E_POINTER;
    *result = (sender && sender == sender_) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetValue(DWORD* value, DWORD* present) override {
    if (!value || !present) return E_POINTER;
    *value = value_;
    *present = present_ ? 1 : 0;
    return S_OK;
  }

 private:
  DWORD id_;
  DWORD flags_;
  DWORD value_;
  bool present_;
  // Borrowed: the message neither copies nor frees it, so it must outlive its use by the handlers.
  void* payload_;
  const void* sender_ = nullptr;
};

class Builder final : public INUXMessageBuilder {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<INUXMessageBuilder>())) return E_NOINTERFACE;
    *ppv = static_cast<INUXMessageBuilder*>(this);
    return S_OK;
  }
  // The builder is a static object, so the counts are fixed and Release deletes nothing.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateMessage(DWORD id, DWORD flags, ULONGLONG value, DWORD, void* payload,
                                          IMessage** message) override {
    if (!message) return E_POINTER;
    *message = NewMessage(id, flags, value, payload);
    return *message ? S_OK : E_OUTOFMEMORY;
  }
};

}  // namespace

IMessage* NewMessage(DWORD id, DWORD flags, ULONGLONG value, void* payload) {
  return new (std::nothrow) Message(id, flags, value, payload);
}

INUXMessageBuilder* MessageBuilder() {
  static Builder builder;
  return &builder;
}

HRESULT Dispatch(IMessage* message, IMessageHandler* target) {
  if (!message || !target) return E_POINTER;
  // Any nonzero answer counts as handled.
  return target->HandleMessage(message) ? S_OK : S_FALSE;
}

}  // namespace nux
