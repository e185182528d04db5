// The log window's table as the report prints it.
#pragma once

#include "platform/host/NUXPrint.h"

namespace Oxavent {

class COxaventDoc;

// A new printout of the document's log window table (its main grid), one
// reference for the caller; null when the log window is not open or makes none.
INUXPrintout* MakeLogTablePrintout(COxaventDoc& document);

}  // namespace Oxavent
