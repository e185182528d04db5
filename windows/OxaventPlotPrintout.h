// The one-page printout of a plot view. It holds a weak link to its view: the
// view clears it when it goes, since the print service may keep the printout
// longer; without a view the printout has no page and draws nothing.
#pragma once

#include "framework/NUXPrintout.h"

namespace Oxavent {

class OxaventPlotView;

inline constexpr int kPlotPrintoutKind = 2;

class OxaventPlotPrintout : public NUXSinglePagePrintout {
 public:
  // Count 0: the creator takes the first reference.
  OxaventPlotPrintout(IUnknown* owner, OxaventPlotView* view, const WYK::String& name);
  ~OxaventPlotPrintout() override;

  // Called by the view when it goes.
  void ForgetView() { view_ = nullptr; }
  OxaventPlotView* View() const { return view_; }

 protected:
  void DrawPage(int page, PrintoutDC& dc, const RECT* rect) override;
  int GetNumPages() override { return view_ ? 1 : 0; }

 private:
  OxaventPlotView* view_;
};

}  // namespace Oxavent
