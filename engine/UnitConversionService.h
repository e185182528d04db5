// The framework's unit-conversion factory, fetched once per process (under its
// own critical section) and kept without a reference: the framework keeps it
// alive. Null while it can't be had; the next call tries again.
#pragma once

#include "platform/host/IUnitConversion.h"

namespace Oxavent {
IUnitConversionFactory* GetUnitConversionFactory();
}
