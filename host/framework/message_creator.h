// The framework's message creator service: bare messages as object keys.
#pragma once

#include "platform/host/NUXMessageCreator.h"

namespace nux {

// One per process, lives as long as the library.
INUXMessageCreator* MessageCreator();

}  // namespace nux
