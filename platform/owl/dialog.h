// TDialog: a dialog made from a template of a module (TDialogRes finds it for a
// language), run modally by Execute or made modeless by Create. The controls of
// the template are bound by id to the TControl objects made with the dialog as
// their parent, before SetupWindow runs.
#pragma once

#include <vector>

#include "platform/owl/window.h"
#include "platform/win32/dialog.h"

namespace OWL {

class TControl;

// The template bytes of a dialog resource in one language (language 0: any).
class TDialogRes {
 public:
  TDialogRes(HINSTANCE instance, LPCWSTR resourceId, LANGID language = 0);
  bool IsOK() const { return !bytes_.empty(); }
  LPCDLGTEMPLATEW GetTemplate() const { return reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()); }
  // The template's creation style, which a copy may change.
  DWORD GetStyle() const;
  void SetStyle(DWORD style);

 private:
  std::vector<DWORD> bytes_;  // a copy, aligned for the header
};

class TDialog : public TWindow {
 public:
  // Attr.Style starts as the template's style; a changed style is applied at creation.
  TDialog(TWindow* parent, LPCWSTR resourceId, TModule* module = nullptr, LANGID language = 0);
  TDialog(TWindow* parent, int resourceId, TModule* module = nullptr, LANGID language = 0)
      : TDialog(parent, MAKEINTRESOURCEW(resourceId), module, language) {}
  ~TDialog() override;

  // Modal: the dialog's result (IDOK, IDCANCEL, ...), -1 when it could not be made.
  virtual INT_PTR Execute();
  // Modeless, as a window of the parent's.
  bool Create() override;
  void SetupWindow() override;
  // Whether every bound child agrees (a validating edit reports its error).
  bool CanClose() override;
  virtual void CmOk();
  virtual void CmCancel();
  // Ends the modal run with result (or destroys a modeless dialog).
  void CloseWindow(int result);
  // Dialog messages; true when handled (the answer in `result`).
  virtual bool DialogProc(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);

  HWND GetHandle() const { return dialog_; }
  operator HWND() const { return dialog_; }
  bool IsModal() const { return modal_; }
  void SetCaption(LPCWSTR caption);
  bool GetWindowRect(RECT& rect) const;
  LPCWSTR GetResourceId() const { return resourceId_; }
  LANGID GetLanguage() const { return language_; }
  void SetLanguage(LANGID language) { language_ = language; }

  // Children made with the dialog as parent enter and leave themselves.
  void AddChild(TControl* child);
  void RemoveChild(TControl* child);

  // The dialog object of a handle, or null.
  static TDialog* FromHandle(HWND handle);

 private:
  static INT_PTR StaticDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  HWND OwnerHandle() const;

  // The template with the creation style of the attributes.
  TDialogRes FindTemplate() const;

  LPCWSTR resourceId_;
  std::wstring resourceName_;  // a named template's id, kept alive
  LANGID language_;
  HWND dialog_ = nullptr;
  bool modal_ = false;
  std::vector<TControl*> children_;
};

// The window handle of a framework object of any kind (dialogs and controls
// keep their own).
HWND HandleOf(const TWindow* window);

}  // namespace OWL
