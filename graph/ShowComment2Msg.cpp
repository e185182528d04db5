/*
 * Carries a comment, a show mode and a sender mark from the code that creates the message to
 * whoever receives it. Create fixes all three, and afterwards only the sender can change. Comments
 * and clones are handed out with a reference that the caller must release.
 */
#include "graph/ShowComment2Msg.h"

#include "platform/win32/errors.h"

namespace GUILib {

ShowComment2Msg* ShowComment2Msg::Create(IRecordComment* comment, DWORD showMode, const void* sender) {
  auto* m = new ShowComment2Msg(comment, showMode, sender);
  m->AddRef();
  return m;
}

HRESULT ShowComment2Msg::Load(IPersistInStream*) { return E_NOTIMPL; }
HRESULT ShowComment2Msg::Save(IPersistOutStream*) { return E_NOTIMPL; }

HRESULT ShowComment2Msg::GetClassId(int* id) {
  if (!id) return E_POINTER;
  *id = int(kShowComment2Msg);
  return S_OK;
}

// Create already adds the caller's reference, so none is added here.
HRESULT ShowComment2Msg::Clone(IMessage** copy) {
  if (!copy) return E_POINTER;
  *copy = Create(comment_.Get(), showMode_, sender_);
  return S_OK;
}

HRESULT ShowComment2Msg::GetId(DWORD* id) {
  if (!id) return E_POINTER;
  *id = kShowComment2Msg;
  return S_OK;
}

HRESULT ShowComment2Msg::GetFlags(DWORD* flags) {
  if (!flags) return E_POINTER;
  *flags = 1;
  return S_OK;
}

HRESULT ShowComment2Msg::GetPayload(void** payload) {
  // The out pointer is cleared before the refusal, so a caller that ignores the result sees null.
  if (payload) *payload = nullptr;
  return E_NOTIMPL;
}

HRESULT ShowComment2Msg::SetSender(const void* sender) {
  // The sender is kept as a bare address, without a reference, and serves only for the comparison
  // in WasSentBy.
  sender_ = sender;
  return S_OK;
}

HRESULT ShowComment2Msg::WasSentBy(const void* sender, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = sender == sender_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT ShowComment2Msg::GetValue(DWORD* value, DWORD* present) {
  if (value) *value = 0;
  if (present) *present = 0;
  return S_OK;
}

HRESULT ShowComment2Msg::GetComment(IRecordComment** comment) {
  if (!comment) return E_POINTER;
  *comment = comment_.Get();
  if (*comment) (*comment)->AddRef();
  return S_OK;
}

HRESULT ShowComment2Msg::GetShowMode(DWORD* mode) {
  if (!mode) return E_POINTER;
  *mode = showMode_;
  return S_OK;
}

}  // namespace GUILib
