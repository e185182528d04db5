/*
 * Ties a printout to its plot view and draws the page through the view's DrawPlot, with a preview
 * DC when the printer's DC is not the one being drawn on.
 */
#include "windows/OxaventPlotPrintout.h"

#include "platform/owl/dc.h"
#include "windows/OxaventPlotView.h"

namespace Oxavent {

OxaventPlotPrintout::OxaventPlotPrintout(IUnknown* owner, OxaventPlotView* view, const WYK::String& name)
    : NUXSinglePagePrintout(owner, name, kPlotPrintoutKind, WYK::Bitset()), view_(view) {
  if (view_) view_->RememberPrintout(this);
}

// Leaves the view's list, so that the view does not later call a destroyed printout.
OxaventPlotPrintout::~OxaventPlotPrintout() {
  if (view_) view_->ForgetPrintout(this);
}

void OxaventPlotPrintout::DrawPage(int, PrintoutDC& dc, const RECT* rect) {
  if (!view_ || !rect) return;
  const OWL::TRect page(*rect);
  PrintoutDC* printer = PrintDC();
  if (printer && printer->GetHDC() != dc.GetHDC()) {
    // Drawn on the screen with the printer's metrics.
    OWL::TPreviewDCBase preview(dc.GetHDC(), printer->GetHDC());
    view_->DrawPlot(preview, page);
  } else {
    OWL::TDC target(dc.GetHDC());
    view_->DrawPlot(target, page);
  }
}

}  // namespace Oxavent
