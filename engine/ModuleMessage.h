// The module's own texts and the message boxes it shows to the user.
#pragma once

#include "foundation/WYKString.h"
#include "platform/win32/windef.h"

namespace Oxavent {

// The binary that holds the module's code and resources.
HINSTANCE ModuleInstance();

// String-table entry `id` of the module, with the branding substitution.
WYK::String LoadModuleString(unsigned id);

// A message box owned by the host's main window (else the process's last
// top-level window), captioned with the module's name; the button chosen.
int ShowModuleMessage(const WYK::String& text, UINT style);

}  // namespace Oxavent
