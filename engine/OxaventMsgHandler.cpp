/*
 * Builds the message hook and decides, message by message, whether the host goes on handling it.
 * ScreenMessage reads the enabled flag afresh on each call, so switching the module on or off
 * takes effect at the next message without a new hook. A command message is judged by its payload
 * first; what no branch there settles still reaches the recording-time test.
 */
#include "engine/OxaventMsgHandler.h"

#include "engine/ModuleMessage.h"
#include "engine/OxaventIds.h"
#include "framework/ComEntry.h"
#include "framework/FrameworkIds.h"
#include "platform/win32/messagebox.h"
#include "platform/win32/return_if_failed.h"
#include "resources/resource.h"

namespace Oxavent {

namespace {
using LogWindowViewClass = ViewObjIdClass<kViewLogWindow>;
using RecordingTimeRequest = HostIdClass<&kHostRecordingFamily, kRecordingTimeRequest>;
}  // namespace

HRESULT OxaventMsgHandler::Create(ITarvikDocument* document, IOxaventSettings* settings, IMessageHook** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  ATL::CComObject<OxaventMsgHandler>* object = nullptr;
  OX_RETURN_IF_FAILED(ATL::CComObject<OxaventMsgHandler>::CreateInstance(&object));
  object->m_document = document;
  object->m_settings = settings;
  // CreateInstance leaves the reference count at zero, so this reference is the one the caller
  // owns.
  object->AddRef();
  *out = object;
  return S_OK;
}

LONG OxaventMsgHandler::ScreenMessage(IMessage** message) {
  return WYKCOM::GuardFlag([&]() -> LONG {
    if (!message || !*message) return 0;
    IMessage* m = *message;
    VARIANT_BOOL enabledFlag = VARIANT_FALSE;
    // Without a settings object the flag stays VARIANT_FALSE and the module counts as off.
    if (m_settings) m_settings->GetEnabled(&enabledFlag);
    const bool enabled = enabledFlag != VARIANT_FALSE;
    DWORD id = 0;
    m->GetId(&id);

    if (id == kHostCommandMsg) {
      void* payload = nullptr;
      m->GetPayload(&payload);
      if (payload) {
        const auto* command = static_cast<const HostCommandPayload*>(payload);
        if (enabled && command->command == kTriggerCommand) {
          if (command->flag != 0) {
            ShowModuleMessage(LoadModuleString(IDS_TRIGGER_OVERRIDDEN), MB_ICONSTOP | MB_OK);
            return 1;
          }
        } else if (command->command == LogWindowViewClass::Get() && command->command != 0) {
          // Flag 1 with the module off is consumed; flag 0, or the module on, lets the command
          // pass.
          return command->flag != 0 && !enabled ? 1 : 0;
        }
      }
    }

    // An id left at 0 by a failed GetId must not match the request.
    if (enabled && id != 0 && id == RecordingTimeRequest::Get()) {
      double seconds = 0;
      if (m_settings) m_settings->GetRecordingTime(&seconds);
      if (m_document) m_document->SetRecordingTime(seconds);
      return 1;
    }
    return 0;
  });
}

}  // namespace Oxavent
