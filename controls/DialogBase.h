// Bases of the module's dialogs: a dialog whose template is taken in the
// language of the user interface, a child dialog placed inside a rectangle of
// its parent, and a tab page with the themed tab background.
#pragma once

#include "platform/owl/dialog.h"

namespace WYK {

class DialogBase : public OWL::TDialog {
 public:
  // A null module means this library's module.
  DialogBase(OWL::TWindow* parent, LPCWSTR resourceId, OWL::TModule* module = nullptr);
  DialogBase(OWL::TWindow* parent, int resourceId, OWL::TModule* module = nullptr)
      : DialogBase(parent, MAKEINTRESOURCEW(resourceId), module) {}

  // The language of the template: the framework application's when there is
  // one, else the host's user-interface language (0 when the host is away).
  static LANGID TemplateLanguage();
};

}  // namespace WYK

namespace ExtLib {

class PositionedSubDialog : public WYK::DialogBase {
 public:
  PositionedSubDialog(OWL::TWindow* parent, LPCWSTR resourceId, OWL::TModule* module = nullptr)
      : WYK::DialogBase(parent, resourceId, module) {}
  PositionedSubDialog(OWL::TWindow* parent, int resourceId, OWL::TModule* module = nullptr)
      : WYK::DialogBase(parent, resourceId, module) {}
  // Moves the dialog's top-left corner to the rectangle's (screen coordinates),
  // keeping its size, and shows it.
  virtual void ShowInRect(const RECT& screenRect);
};

class TabSubDlg : public PositionedSubDialog {
 public:
  // Starts as an invisible, borderless child.
  TabSubDlg(OWL::TWindow* parent, LPCWSTR resourceId, OWL::TModule* module = nullptr);
  TabSubDlg(OWL::TWindow* parent, int resourceId, OWL::TModule* module = nullptr)
      : TabSubDlg(parent, MAKEINTRESOURCEW(resourceId), module) {}
  void SetupWindow() override;
};

}  // namespace ExtLib
