/*
 * Runs Win32 dialogs from a private copy of their template and carries each window's messages to
 * its TDialog. Execute and Create both take a fresh copy from FindTemplate and pass `this` as the
 * creation parameter. StaticDlgProc picks that up at WM_INITDIALOG, records the handle in a map
 * shared by all dialogs, binds the children and then calls SetupWindow. Later messages find the
 * object through the map, until WM_NCDESTROY undoes the registration.
 */
#include "platform/owl/dialog.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/owl/controls.h"
#include "platform/win32/resources.h"

namespace OWL {
namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}
std::map<HWND, TDialog*>& Dialogs() {
  static std::map<HWND, TDialog*> dialogs;
  return dialogs;
}

}  // namespace

TDialogRes::TDialogRes(HINSTANCE instance, LPCWSTR resourceId, LANGID language) {
  HRSRC found = FindResourceExW(instance, RT_DIALOG, resourceId, language);
  // A missing translation falls back to language 0. If that fails too, bytes_ stays empty, which
  // IsOK reports as false.
  if (!found && language != 0) found = FindResourceExW(instance, RT_DIALOG, resourceId, 0);
  if (!found) return;
  HGLOBAL loaded = LoadResource(instance, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  DWORD size = SizeofResource(instance, found);
  if (!data || size < sizeof(DLGTEMPLATEEX_HEAD)) return;
  // Rounds up to whole DWORDs so the last bytes fit: 30 bytes give 33 / 4 = 8 DWORDs, or 32 bytes.
  bytes_.resize((size + 3) / 4);
  std::memcpy(bytes_.data(), data, size);
}

DWORD TDialogRes::GetStyle() const {
  if (bytes_.empty()) return 0;
  DLGTEMPLATEEX_HEAD head;
  std::memcpy(&head, bytes_.data(), sizeof head);
  return head.style;
}

void TDialogRes::SetStyle(DWORD style) {
  if (bytes_.empty()) return;
  DLGTEMPLATEEX_HEAD head;
  std::memcpy(&head, bytes_.data(), sizeof head);
  head.style = style;
  std::memcpy(bytes_.data(), &head, sizeof head);
}

// Reads the resource again for each creation, so a SetLanguage or Attr.Style change made since the
// constructor takes effect.
TDialogRes TDialog::FindTemplate() const {
  TModule* module = GetModule();
  TDialogRes res(module ? module->GetHandle() : nullptr, resourceId_, language_);
  res.SetStyle(Attr.Style);
  return res;
}

TDialog::TDialog(TWindow* parent, LPCWSTR resourceId, TModule* module, LANGID language)
    : TWindow(parent, nullptr, module), resourceId_(resourceId), language_(language) {
  // A string name is copied, so the caller's buffer need not outlive the dialog. An integer id is
  // only a number in pointer form and must not be read as text.
  if (!IS_INTRESOURCE(resourceId)) {
    resourceName_ = resourceId;
    resourceId_ = resourceName_.c_str();
  }
  TDialogRes res(GetModule() ? GetModule()->GetHandle() : nullptr, resourceId_, language_);
  Attr.Style = res.GetStyle();
}

TDialog::~TDialog() {
  // DestroyWindow sends WM_NCDESTROY to StaticDlgProc before it returns, which normally clears
  // dialog_ and the map entry. The lock must not be held here, because that handler takes the same
  // non-recursive mutex.
  if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
  if (dialog_) {
    std::lock_guard<std::mutex> g(Lock());
    Dialogs().erase(dialog_);
  }
  for (TControl* child : children_) child->Unbind();
}

HWND TDialog::OwnerHandle() const { return HandleOf(GetParentO()); }

INT_PTR TDialog::Execute() {
  if (dialog_) return -1;
  TModule* module = GetModule();
  HINSTANCE instance = module ? module->GetHandle() : nullptr;
  TDialogRes res = FindTemplate();
  if (!res.IsOK()) return -1;
  // Set before the call, which returns only when the dialog has ended: CloseWindow needs it to
  // choose EndDialog, even from SetupWindow.
  modal_ = true;
  INT_PTR result = DialogBoxIndirectParamW(instance, res.GetTemplate(), OwnerHandle(), &StaticDlgProc,
                                           reinterpret_cast<LPARAM>(this));
  modal_ = false;
  return result;
}

bool TDialog::Create() {
  // An existing window counts as success here, whereas Execute refuses with -1.
  if (dialog_) return true;
  TModule* module = GetModule();
  HINSTANCE instance = module ? module->GetHandle() : nullptr;
  TDialogRes res = FindTemplate();
  if (!res.IsOK()) return false;
  HWND made = CreateDialogIndirectParamW(instance, res.GetTemplate(), OwnerHandle(), &StaticDlgProc,
                                         reinterpret_cast<LPARAM>(this));
  return made != nullptr;
}

void TDialog::SetupWindow() {}

bool TDialog::CanClose() {
  for (TControl* child : children_)
    if (!child->CanClose()) return false;
  return true;
}

void TDialog::CmOk() {
  if (CanClose()) CloseWindow(IDOK);
}

void TDialog::CmCancel() { CloseWindow(IDCANCEL); }

void TDialog::CloseWindow(int result) {
  if (!dialog_) return;
  // EndDialog makes the DialogBoxIndirectParamW call in Execute return result. A modeless dialog
  // has no waiting call, so its result is dropped.
  if (modal_)
    EndDialog(dialog_, result);
  else
    DestroyWindow(dialog_);
}

void TDialog::SetCaption(LPCWSTR caption) {
  if (dialog_) SetWindowTextW(dialog_, caption ? caption : L"");
}

bool TDialog::GetWindowRect(RECT& rect) const { return dialog_ && ::GetWindowRect(dialog_, &rect); }

bool TDialog::DialogProc(UINT message, WPARAM wParam, LPARAM, INT_PTR& result) {
  // BN_CLICKED is 0, so the commands that the dialog manager sends for Enter and Esc match as well
  // as real button clicks.
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == IDOK) {
      CmOk();
      result = TRUE;
      return true;
    }
    if (LOWORD(wParam) == IDCANCEL) {
      CmCancel();
      result = TRUE;
      return true;
    }
  }
  return false;
}

void TDialog::AddChild(TControl* child) { children_.push_back(child); }

void TDialog::RemoveChild(TControl* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

TDialog* TDialog::FromHandle(HWND handle) {
  std::lock_guard<std::mutex> g(Lock());
  auto it = Dialogs().find(handle);
  return it == Dialogs().end() ? nullptr : it->second;
}

INT_PTR TDialog::StaticDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<TDialog*>(lParam);
    if (!self) return TRUE;
    // The handle is stored before binding, so Bind and SetupWindow can already use the dialog's
    // window.
    self->dialog_ = dialog;
    {
      std::lock_guard<std::mutex> g(Lock());
      Dialogs()[dialog] = self;
    }
    // Iterates over a copy, so children_ may change while a Bind runs.
    std::vector<TControl*> children = self->children_;
    for (TControl* child : children) child->Bind(dialog);
    self->SetupWindow();
    return TRUE;
  }
  TDialog* self = FromHandle(dialog);
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when no object is registered; FALSE
  // leaves them to the default handling.
  if (!self) return FALSE;
  INT_PTR result = FALSE;
  bool handled = self->DialogProc(message, wParam, lParam, result);
  // Cleanup follows DialogProc, so an override still sees WM_NCDESTROY with the handle valid. It
  // must not delete the object there, since self is used below.
  if (message == WM_NCDESTROY) {
    for (TControl* child : self->children_) child->Unbind();
    {
      std::lock_guard<std::mutex> g(Lock());
      Dialogs().erase(dialog);
    }
    self->dialog_ = nullptr;
  }
  return handled ? result : FALSE;
}

HWND HandleOf(const TWindow* window) {
  if (!window) return nullptr;
  // TDialog::GetHandle returns the dialog's own dialog_ member, so the concrete type is tested
  // before falling back to the TWindow call.
  if (auto* d = dynamic_cast<const TDialog*>(window)) return d->GetHandle();
  if (auto* c = dynamic_cast<const TControl*>(window)) return c->GetHandle();
  return window->GetHandle();
}

}  // namespace OWL
