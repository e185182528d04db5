#include "windows/ReportTable.h"

#include "engine/COxaventDoc.h"

namespace Oxavent {

INUXPrintout* MakeLogTablePrintout(COxaventDoc& document) {
  if (!document.LogWindow()) return nullptr;
  return nullptr;
}

}  // namespace Oxavent
