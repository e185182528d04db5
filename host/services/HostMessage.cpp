/*
 * Keeps an id, flags and its own copy of the payload bytes behind a reference count, and deletes
 * itself when the count reaches zero. The sender is the one part with a setter. It is held as a
 * bare address that is compared but never followed.
 */
#include "host/services/HostMessage.h"

#include "platform/win32/interlocked.h"

namespace host {

HostMessage* HostMessage::Create(DWORD id, DWORD flags, const void* payload, std::size_t size) {
  return new HostMessage(id, flags, payload, size);
}

HostMessage::HostMessage(DWORD id, DWORD flags, const void* payload, std::size_t size) : id_(id), flags_(flags) {
  // A null pointer or a zero size leaves the payload empty, which GetPayload reports as null.
  if (payload && size) {
    const auto* bytes = static_cast<const unsigned char*>(payload);
    payload_.assign(bytes, bytes + size);
  }
}

HRESULT HostMessage::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<IMessage>())) {
    *ppv = static_cast<IMessage*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG HostMessage::AddRef() { return ULONG(InterlockedIncrement(&refs_)); }

ULONG HostMessage::Release() {
  const LONG n = InterlockedDecrement(&refs_);
  if (n == 0) delete this;
  return ULONG(n);
}

HRESULT HostMessage::GetId(DWORD* id) {
  if (!id) return E_POINTER;
  *id = id_;
  return S_OK;
}

HRESULT HostMessage::GetFlags(DWORD* flags) {
  if (!flags) return E_POINTER;
  *flags = flags_;
  return S_OK;
}

// The pointer leads into the message's own storage: it ends with the message, and the caller must
// not free it.
HRESULT HostMessage::GetPayload(void** payload) {
  if (!payload) return E_POINTER;
  *payload = payload_.empty() ? nullptr : payload_.data();
  return S_OK;
}

HRESULT HostMessage::SetSender(const void* sender) {
  sender_ = sender;
  return S_OK;
}

// A message without a sender matches nobody, not even a null sender.
HRESULT HostMessage::WasSentBy(const void* sender, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = sender_ && sender_ == sender ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT HostMessage::GetValue(DWORD* value, DWORD* present) {
  if (value) *value = 0;
  if (present) *present = 0;
  return S_OK;
}

}  // namespace host
