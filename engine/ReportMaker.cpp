/*
 * Keeps one replaceable callback and forwards report requests to it.
 */
#include "engine/ReportMaker.h"

#include <atomic>

namespace Oxavent {

namespace {
std::atomic<ReportMaker> g_maker{nullptr};
}  // namespace

void SetReportMaker(ReportMaker maker) { g_maker = maker; }

INUXPrintout* MakeReport(IOxaventChildDoc* document, const wchar_t* title) {
  // Loaded once, so that the pointer tested is the pointer called.
  const ReportMaker maker = g_maker;
  return maker ? maker(document, title) : nullptr;
}

}  // namespace Oxavent
