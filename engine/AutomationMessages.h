// The module's twelve automation messages (group "Oxavent"), ids class number
// of GUID_OxaventDocObj << 16 | N. Their class objects are statics that link
// themselves into WYK::MessageClassList as the library loads, message 0 first,
// so the list runs from message 11 down to message 0.
#pragma once

#include "platform/host/NUXFramework.h"

namespace Oxavent {

inline constexpr int kAutomationMessageCount = 12;

// The class object of message n (0..11), borrowed; null for another n.
IMsgIdMessageClassObject* AutomationMessageClass(int n);

}  // namespace Oxavent
