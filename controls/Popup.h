// A small tooltip-like window with a wrapped text on a pale yellow ground,
// shown without taking the activation: the hover text of the error provider
// and of the help button. It is made and shown at once by its constructor and
// goes when the object is deleted.
#pragma once

#include <memory>

#include "foundation/WYKString.h"
#include "platform/owl/guifont.h"
#include "platform/owl/window.h"

namespace WYK {

// RGB(255, 255, 225).
extern const COLORREF PopupBackground;

class Popup : public OWL::TWindow {
 public:
  // point: screen coordinates; the popup opens 2 pixels right of and below it.
  Popup(OWL::TWindow* parent, POINT point, const WYK::String& text);
  ~Popup() override;

  bool Create() override;
  void SetupWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc);

  const WYK::String& Text() const { return text_; }
  POINT Anchor() const { return anchor_; }

 private:
  WYK::String text_;
  std::unique_ptr<OWL::TGadgetWindowFont2> font_;
  POINT anchor_;
};

// Whether the host lets popups show ("wyk\application\visible"; true when the
// host keeps no property store). The store is asked once per process.
bool PopupsVisible();

}  // namespace WYK
