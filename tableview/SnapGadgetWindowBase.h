// The one-button strip under the main grid's vertical scroll bar whose button
// toggles "always show latest row when sampling".
#pragma once

#include "controls/UxGadgets.h"

namespace TVF_Grid {

class SnapGadgetWindowBase : public WYKControls::UxBorderlessGadgetWindow {
 public:
  explicit SnapGadgetWindowBase(OWL::TWindow* parent);

  void SetupWindow() override;
  // The button's state: pressed while following.
  void SetPressed(bool pressed);
  bool IsPressed() const;
  UxSizableButtonGadget* Button() const { return button_; }

 protected:
  void EvCommandEnable(OWL::TCommandEnabler& enabler) override;

 private:
  UxSizableButtonGadget* button_ = nullptr;  // the window owns its gadgets
};

}  // namespace TVF_Grid
