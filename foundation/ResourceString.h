// Loading string-table texts of the module or of the host executable.
#pragma once

#include "foundation/WYKString.h"
#include "platform/win32/types.h"

namespace WYK {

// The text of string-table entry `id` of `module` (the module's own instance, or
// null for the host executable), in the running application's language when it
// has the entry, else in any language. Id 0 and an absent entry give the empty
// string. With `substitute`, the branding substitution is applied to the text.
void LoadResourceString(String& out, HINSTANCE module, unsigned id, bool substitute);

}  // namespace WYK
