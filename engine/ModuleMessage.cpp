/*
 * Shows message boxes captioned from the module's own string table, which is read anew for each
 * box.
 */
#include "engine/ModuleMessage.h"

#include "foundation/MessageBox.h"
#include "foundation/ResourceString.h"
#include "framework/TopmostWindow.h"
#include "platform/win32/module.h"
#include "resources/resource.h"

namespace Oxavent {

// The function's own address lies in this binary, so the lookup finds it whatever program loaded
// it.
HINSTANCE ModuleInstance() { return win32::ModuleFromAddress(reinterpret_cast<const void*>(&ModuleInstance)); }

WYK::String LoadModuleString(unsigned id) {
  WYK::String text;
  WYK::LoadResourceString(text, ModuleInstance(), id, true);
  return text;
}

int ShowModuleMessage(const WYK::String& text, UINT style) {
  const WYK::String caption = LoadModuleString(IDS_MODULE_NAME);
  return ShowMessageBox(TopmostWindow::Get(), text.CStr(), caption.CStr(), style);
}

}  // namespace Oxavent
