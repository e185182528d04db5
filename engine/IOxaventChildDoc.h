// The module document as its views, the log window, the settings dialog and the
// report reach it: the published interface, with the module's own table and
// settings interfaces behind its opaque arguments.
#pragma once

#include "engine/IOxaventSettings.h"
#include "graph/ITabulatedData.h"
#include "public/OxaventPublic.h"
