/*
 * Chooses the module and language a dialog template is loaded with, and adds placement for child
 * dialogs and tab pages. Language and style are settled in the constructors, before a window
 * exists; moving and theming need the handle and wait for it.
 */
#include "controls/DialogBase.h"

#include <mutex>

#include "controls/LibraryModule.h"
#include "controls/OSInfo.h"
#include "foundation/ThemeFunctions.h"
#include "framework/FrameworkAccess.h"
#include "platform/owl/application.h"

namespace WYK {

LANGID DialogBase::TemplateLanguage() {
  if (OWL::TApplication* app = OWL::GetApplicationObject()) return app->GetLangId();
  LANGID language = 0;
  try {
    if (IHostApplication* host = WYKCOM::GetHostApplication()) host->GetUILanguage(&language);
  } catch (...) {
    language = 0;  // the host is away: any language
  }
  return language;
}

DialogBase::DialogBase(OWL::TWindow* parent, LPCWSTR resourceId, OWL::TModule* module)
    : OWL::TDialog(parent, resourceId, module ? module : &LibraryModule(), TemplateLanguage()) {}

}  // namespace WYK

namespace ExtLib {
void PositionedSubDialog::ShowInRect(const RECT& screenRect) {
  HWND self = GetHandle();
  if (!self) return;
  POINT corner{screenRect.left, screenRect.top};
  HWND parent = GetParent(self);
  // A child is positioned in its parent's client coordinates, so the screen corner is converted
  // first.
  if (parent) ScreenToClient(parent, &corner);
  RECT own{};
  ::GetWindowRect(self, &own);
  MoveWindow(self, corner.x, corner.y, own.right - own.left, own.bottom - own.top, FALSE);
  ShowWindow(self, SW_SHOW);
}

TabSubDlg::TabSubDlg(OWL::TWindow* parent, LPCWSTR resourceId, OWL::TModule* module)
    : PositionedSubDialog(parent, resourceId, module) {
  // The mask drops WS_POPUP, WS_VISIBLE, WS_BORDER and WS_SYSMENU, so the page stays hidden until
  // it is shown explicitly.
  Attr.Style = (Attr.Style & 0x2F77FFFFu) | WS_CHILD;
}

void TabSubDlg::SetupWindow() {
  if (OSSupportsThemes() && WYKLinkingUtils::IsAppThemed())
    WYKLinkingUtils::EnableThemeDialogTexture(GetHandle(), ETDT_ENABLETAB);
  PositionedSubDialog::SetupWindow();
}

}  // namespace ExtLib
