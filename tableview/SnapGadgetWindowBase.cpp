/*
 * Puts one toggle button in a borderless strip, sizes the strip around it and enables the button's
 * command. The button itself holds the pressed state, so SetPressed and IsPressed depend on
 * SetupWindow having made it; until then IsPressed answers false.
 */
#include "tableview/SnapGadgetWindowBase.h"

namespace TVF_Grid {

SnapGadgetWindowBase::SnapGadgetWindowBase(OWL::TWindow* parent) : UxBorderlessGadgetWindow(parent) {}

void SnapGadgetWindowBase::SetupWindow() {
  if (!button_) {
    // The module has no image 1005: the button is drawn without one.
    button_ = new UxCustomButtonGadget(1005, OWL::TSize(16, 16), 0);
    Insert(*button_);
  }
  UxBorderlessGadgetWindow::SetupWindow();
  // The size is asked for only after the button is inserted, so that the strip is sized with it.
  OWL::TSize size = GetDesiredSize();
  // Margins left 1, right 1, top 3, bottom 4.
  if (GetHandle())
    SetWindowPos(GetHandle(), nullptr, 0, 0, size.cx + 2, size.cy + 7, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SnapGadgetWindowBase::SetPressed(bool pressed) {
  if (button_) button_->SetButtonState(pressed ? OWL::TButtonGadget::Down : OWL::TButtonGadget::Up);
  if (GetHandle()) InvalidateRect(GetHandle(), nullptr, TRUE);
}

bool SnapGadgetWindowBase::IsPressed() const {
  return button_ && button_->GetButtonState() == OWL::TButtonGadget::Down;
}

void SnapGadgetWindowBase::EvCommandEnable(OWL::TCommandEnabler& enabler) {
  if (enabler.GetId() != CM_SHOWLATESTROW) return;
  enabler.Enable(true);
  enabler.SetText(L"Toggle 'always show latest row when sampling'");
}

}  // namespace TVF_Grid
