// The message that asks the host to show a comment, made when a double-click
// hits a comment mark. It keeps a reference to its comment.
#pragma once

#include "foundation/InterfacePtr.h"
#include "foundation/SimpleUnknownImp.h"
#include "platform/host/IPersistObject.h"
#include "platform/host/IRecordComment.h"
#include "platform/host/NUXMessages.h"

namespace GUILib {

inline constexpr DWORD kShowComment2Msg = 0x800C005A;
inline constexpr DWORD kShowCommentMode = 0xE0000000;

class ShowComment2Msg : public SimpleUnknownImp2<IMessage, IShowComment2Message> {
 public:
  // A new message with one reference for the caller.
  static ShowComment2Msg* Create(IRecordComment* comment, DWORD showMode = kShowCommentMode,
                                 const void* sender = nullptr);

  // The message as a persisted object: never loaded or saved.
  HRESULT Load(IPersistInStream* stream);
  HRESULT Save(IPersistOutStream* stream);
  HRESULT GetClassId(int* id);
  // A new message with the same comment, show mode and sender, one reference.
  HRESULT Clone(IMessage** copy);

  // IMessage
  HRESULT STDMETHODCALLTYPE GetId(DWORD* id) override;
  HRESULT STDMETHODCALLTYPE GetFlags(DWORD* flags) override;
  HRESULT STDMETHODCALLTYPE GetPayload(void** payload) override;
  HRESULT STDMETHODCALLTYPE SetSender(const void* sender) override;
  HRESULT STDMETHODCALLTYPE WasSentBy(const void* sender, VARIANT_BOOL* result) override;
  HRESULT STDMETHODCALLTYPE GetValue(DWORD* value, DWORD* present) override;

  // IShowComment2Message
  HRESULT STDMETHODCALLTYPE GetComment(IRecordComment** comment) override;
  HRESULT STDMETHODCALLTYPE GetShowMode(DWORD* mode) override;

 private:
  ShowComment2Msg(IRecordComment* comment, DWORD showMode, const void* sender)
      : comment_(comment), showMode_(showMode), sender_(sender) {}

  ReleaseInterfacePtr<IRecordComment> comment_;
  DWORD showMode_;
  const void* sender_;
};

}  // namespace GUILib
