// How the engine makes the printed report, which lives with the module's
// windows above it: the windows set the maker when the library loads.
#pragma once

#include "engine/IOxaventChildDoc.h"
#include "platform/host/NUXPrint.h"

namespace Oxavent {

// A new report for the document with the title, one reference for the caller;
// null when none could be made.
using ReportMaker = INUXPrintout* (*)(IOxaventChildDoc* document, const wchar_t* title);

void SetReportMaker(ReportMaker maker);
// Null when no maker is set.
INUXPrintout* MakeReport(IOxaventChildDoc* document, const wchar_t* title);

}  // namespace Oxavent
