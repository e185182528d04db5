// A message of the host's own, as the host hands it to message hooks and as the
// key of stored objects: an id, flags and a copied payload.
#pragma once

#include <vector>

#include "platform/host/NUXMessages.h"

namespace host {

class HostMessage final : public IMessage {
 public:
  // A new message with count 1; the payload's bytes are copied.
  static HostMessage* Create(DWORD id, DWORD flags = 0, const void* payload = nullptr, std::size_t size = 0);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetId(DWORD* id) override;
  HRESULT STDMETHODCALLTYPE GetFlags(DWORD* flags) override;
  // Null when the message has no payload.
  HRESULT STDMETHODCALLTYPE GetPayload(void** payload) override;
  HRESULT STDMETHODCALLTYPE SetSender(const void* sender) override;
  HRESULT STDMETHODCALLTYPE WasSentBy(const void* sender, VARIANT_BOOL* result) override;
  HRESULT STDMETHODCALLTYPE GetValue(DWORD* value, DWORD* present) override;

 private:
  HostMessage(DWORD id, DWORD flags, const void* payload, std::size_t size);
  ~HostMessage() = default;
  LONG refs_ = 1;
  DWORD id_;
  DWORD flags_;
  std::vector<unsigned char> payload_;
  const void* sender_ = nullptr;
};

}  // namespace host
