// The hook through which the module screens the host's own messages for one
// recording: while the module is on it stops the host's trigger command (and
// says why) and answers the host's recording-time request with the module's
// setting; while it is off it keeps the host from opening the log window.
#pragma once

#include "engine/IOxaventSettings.h"
#include "foundation/ComObjectRoot.h"
#include "foundation/InterfacePtr.h"
#include "platform/host/IMessageHook.h"
#include "platform/host/ITarvikDocument.h"

namespace Oxavent {

// The host family of the recording-time request (id: class number << 16 | 47).
inline constexpr GUID kHostRecordingFamily = win32::GuidFromString("{87D10240-0F0D-11D3-B871-008048C36FE8}");
inline constexpr DWORD kRecordingTimeRequest = 47;

class OxaventMsgHandler : public IMessageHook, public WYK::CComObjectRoot {
 public:
  BEGIN_COM_MAP(OxaventMsgHandler)
  COM_INTERFACE_ENTRY(IMessageHook)
  END_COM_MAP()

  // *out receives a new hook holding a reference to each argument.
  static HRESULT Create(ITarvikDocument* document, IOxaventSettings* settings, IMessageHook** out);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override = 0;
  ULONG STDMETHODCALLTYPE AddRef() override = 0;
  ULONG STDMETHODCALLTYPE Release() override = 0;

  // 1 when the message was consumed.
  LONG STDMETHODCALLTYPE ScreenMessage(IMessage** message) override;

 private:
  ReleaseInterfacePtr<ITarvikDocument> m_document;
  ReleaseInterfacePtr<IOxaventSettings> m_settings;
};

}  // namespace Oxavent
