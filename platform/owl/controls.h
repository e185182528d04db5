// Controls of the framework bound to a control of a dialog template by id:
// each control is subclassed when its dialog is set up, so that its messages
// reach WindowProc first; DefaultProcessing hands them to the control's class.
#pragma once

#include <memory>
#include <string>

#include "platform/owl/dialog.h"
#include "platform/win32/commctrl.h"
#include "platform/win32/controls.h"

namespace OWL {

class TValidator;

// Sent to a control whose contents were found invalid when it lost the focus.
constexpr UINT WM_CHILDINVALID = WM_APP + 0x3F0;

class TControl : public TWindow {
 public:
  // Bound to control `id` of the parent dialog's template.
  TControl(TWindow* parent, int id, TModule* module = nullptr);
  ~TControl() override;

  // Binds to the control window of the dialog (subclassing it) and runs SetupWindow.
  bool Bind(HWND dialog);
  void Unbind();
  // A control of no dialog template: creates it from the attributes as a child
  // of the parent's window (class ControlClass), subclasses it and runs
  // SetupWindow. The object destroys the window it made when it goes.
  bool Create() override;
  virtual LPCWSTR ControlClass() const { return nullptr; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefaultProcessing();
  bool CanClose() override { return true; }

  HWND GetHandle() const { return control_; }
  operator HWND() const { return control_; }
  int GetId() const { return id_; }
  std::wstring GetText() const;
  void SetText(const std::wstring& text);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void ModifyStyle(DWORD remove, DWORD add);

 private:
  static LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  void Subclass(HWND control);

  int id_;
  HWND control_ = nullptr;
  bool made_ = false;  // by Create, not bound to a dialog's control
  WNDPROC oldProc_ = nullptr;
  // The message being handled, for DefaultProcessing.
  UINT curMessage_ = 0;
  WPARAM curWParam_ = 0;
  LPARAM curLParam_ = 0;
};

class TStatic : public TControl {
 public:
  TStatic(TWindow* parent, int id, UINT textLimit = 0, TModule* module = nullptr)
      : TControl(parent, id, module), textLimit_(textLimit) {}
  UINT GetTextLimit() const { return textLimit_; }

 private:
  UINT textLimit_;
};

class TButton : public TControl {
 public:
  using TControl::TControl;
  LPCWSTR ControlClass() const override { return L"BUTTON"; }
};

class TCheckBox : public TButton {
 public:
  using TButton::TButton;
  UINT GetCheck() const { return UINT(SendMessage(BM_GETCHECK)); }
  void SetCheck(UINT check) { SendMessage(BM_SETCHECK, check); }
};

class TRadioButton : public TCheckBox {
 public:
  using TCheckBox::TCheckBox;
};

class TGroupBox : public TControl {
 public:
  using TControl::TControl;
};

class TComboBox : public TControl {
 public:
  using TControl::TControl;
  // A combo box of no dialog template, made by Create.
  TComboBox(TWindow* parent, int id, int x, int y, int w, int h, DWORD style, UINT textLimit,
            TModule* module = nullptr);
  LPCWSTR ControlClass() const override { return L"COMBOBOX"; }
  UINT GetTextLimit() const { return textLimit_; }
  int AddString(const std::wstring& text) { return int(SendMessage(CB_ADDSTRING, 0, LPARAM(text.c_str()))); }
  int GetSelIndex() const { return int(SendMessage(CB_GETCURSEL)); }
  void SetSelIndex(int index) { SendMessage(CB_SETCURSEL, WPARAM(index)); }
  int GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
  void ClearList() { SendMessage(CB_RESETCONTENT); }
  LPARAM GetItemData(int index) const { return LPARAM(SendMessage(CB_GETITEMDATA, WPARAM(index))); }
  int SetItemData(int index, LPARAM data) { return int(SendMessage(CB_SETITEMDATA, WPARAM(index), data)); }
  std::wstring GetString(int index) const;

 private:
  UINT textLimit_ = 0;
};

// A scroll bar control; its owner hears WM_HSCROLL or WM_VSCROLL and hands the
// request to EvScroll.
class TScrollBar : public TControl {
 public:
  TScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool horizontal, TModule* module = nullptr);
  LPCWSTR ControlClass() const override { return L"SCROLLBAR"; }
  bool IsHorizontal() const { return horizontal_; }
  // The bar's own SCROLLINFO (SB_CTL).
  bool GetScrollInfo(SCROLLINFO& info) const;
  void SetScrollInfo(const SCROLLINFO& info, bool redraw = true);
  int GetPosition() const;
  void SetPosition(int position, bool redraw = true);
  // A request code of WM_HSCROLL or WM_VSCROLL (SB_*) with the thumb position.
  virtual void EvScroll(UINT /*code*/, int /*thumbPos*/) {}

 private:
  bool horizontal_;
};

class TTabControl : public TControl {
 public:
  using TControl::TControl;
  // Appends a tab; its index.
  int Add(const std::wstring& text);
  int GetCount() const { return int(SendMessage(TCM_GETITEMCOUNT)); }
  int GetSel() const { return int(SendMessage(TCM_GETCURSEL)); }
  void SetSel(int index) { SendMessage(TCM_SETCURSEL, WPARAM(index)); }
  // larger false: the display area of a window rectangle; true: the reverse.
  void AdjustRect(bool larger, RECT& rect) { SendMessage(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(&rect)); }
};

// An edit with a text limit and an optional validator (owned), which filters
// typed characters and checks the whole text.
class TEdit : public TControl {
 public:
  TEdit(TWindow* parent, int id, UINT textLimit = 0, TModule* module = nullptr);
  // An edit of no dialog template, made by Create, with its text, place and size.
  TEdit(TWindow* parent, int id, LPCWSTR text, int x, int y, int w, int h, UINT textLimit = 0, bool multiline = false,
        TModule* module = nullptr);
  ~TEdit() override;
  LPCWSTR ControlClass() const override { return L"EDIT"; }

  void SetupWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool CanClose() override;

  // Takes over the validator (null removes it); the old one is deleted.
  void SetValidator(TValidator* validator);
  TValidator* GetValidator() const { return validator_.get(); }
  // Whether the validator (if any) accepts the text; when reportError, its
  // Error is called for an invalid text.
  bool IsValid(bool reportError = false);
  UINT GetTextLimit() const { return textLimit_; }
  void SetTextLimit(UINT limit);

  virtual void EvChar(UINT key, UINT repeatCount, UINT flags);
  virtual void EvChildInvalid(HWND child);

 private:
  UINT textLimit_;
  std::unique_ptr<TValidator> validator_;
};

}  // namespace OWL
