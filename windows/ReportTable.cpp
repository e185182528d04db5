/*
 * Asks the log window's manager for a printout of one fixed table and turns each obstacle, from a
 * missing log window to a failed call, into null.
 */
#include "windows/ReportTable.h"

#include "engine/COxaventDoc.h"
#include "foundation/InterfacePtr.h"
#include "windows/OxaventTextView.h"

namespace Oxavent {

namespace {
// The manager's main grid.
constexpr UINT kMainGridPrintout = 8;
}  // namespace

INUXPrintout* MakeLogTablePrintout(COxaventDoc& document) {
  OxaventTextView* log = document.LogWindow();
  if (!log || !log->Manager()) return nullptr;
  INUXPrintout* printout = nullptr;
  if (FAILED(log->Manager()->CreatePrintout(kMainGridPrintout, &printout))) return nullptr;
  return printout;
}

}  // namespace Oxavent
