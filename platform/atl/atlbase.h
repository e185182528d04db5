// The object-root part of the template library stand-in.
#pragma once

#include "platform/atl/atlcom.h"
#include "platform/atl/atlcore.h"
#include "platform/atl/atlmodule.h"
