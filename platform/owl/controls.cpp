/*
 * Ties control objects to Win32 control windows by replacing each window's procedure and keeping a
 * locked map from handle to object. Bind attaches to a dialog's existing control, while Create
 * makes a new window; both then subclass it and run SetupWindow. A message reaches StaticProc,
 * which finds the object, notes the message in it and calls WindowProc; what is not handled there
 * goes on to the old procedure through DefaultProcessing. Edits add validation on top: characters
 * are filtered as they are typed, and the whole text is checked when the focus leaves or the owner
 * asks to close.
 */
#include "platform/owl/controls.h"

#include <map>
#include <mutex>

#include "platform/owl/validators.h"
#include "platform/win32/msgqueue.h"

namespace OWL {
namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}
std::map<HWND, TControl*>& Bound() {
  static std::map<HWND, TControl*> bound;
  return bound;
}
// The edit whose invalid contents are being reported: while it is, moving the
// focus back to it does not report the field that loses the focus.
HWND g_reportingInvalid = nullptr;

TControl* Find(HWND window) {
  std::lock_guard<std::mutex> g(Lock());
  auto it = Bound().find(window);
  return it == Bound().end() ? nullptr : it->second;
}

}  // namespace

TControl::TControl(TWindow* parent, int id, TModule* module) : TWindow(parent, nullptr, module), id_(id) {
  Attr.Id = id;
  // Only a dialog parent keeps a list of its controls; the destructor takes this one off again.
  if (auto* dialog = dynamic_cast<TDialog*>(parent)) dialog->AddChild(this);
}

TControl::~TControl() {
  // The handle is saved because Unbind clears it. Unbinding comes first so that the messages of
  // DestroyWindow go to the old procedure and not to an object being destroyed. A dialog's own
  // control is left alone, and a window already gone has left control_ null.
  HWND made = made_ ? control_ : nullptr;
  Unbind();
  if (made && IsWindow(made)) DestroyWindow(made);
  if (auto* dialog = dynamic_cast<TDialog*>(GetParentO())) dialog->RemoveChild(this);
}

bool TControl::Bind(HWND dialog) {
  if (control_) return true;
  HWND control = GetDlgItem(dialog, id_);
  if (!control) return false;
  Subclass(control);
  SetupWindow();
  return true;
}

bool TControl::Create() {
  if (control_) return true;
  LPCWSTR cls = ControlClass();
  TWindow* parent = GetParentO();
  HWND parentHandle = parent ? parent->GetHandle() : nullptr;
  // Fails for a class that does not override ControlClass, and while the parent has no window yet.
  if (!cls || !parentHandle) return false;
  // For a child window the menu argument carries the control id.
  HWND made = CreateWindowExW(Attr.ExStyle, cls, GetTitle().c_str(), Attr.Style | WS_CHILD, Attr.X, Attr.Y, Attr.W,
                              Attr.H, parentHandle, reinterpret_cast<HMENU>(LONG_PTR(id_)),
                              GetModule() ? GetModule()->GetHandle() : nullptr, nullptr);
  if (!made) return false;
  made_ = true;
  Subclass(made);
  SetupWindow();
  return true;
}

void TControl::Subclass(HWND control) {
  control_ = control;
  {
    // The map entry must exist before the procedure is replaced: StaticProc sends messages of an
    // unknown window to DefWindowProcW, bypassing the control's class.
    std::lock_guard<std::mutex> g(Lock());
    Bound()[control] = this;
  }
  oldProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TControl::StaticProc)));
}

void TControl::Unbind() {
  if (!control_) return;
  // A pending report ends with its control; left set, it would silence the focus checks of every
  // other edit.
  if (g_reportingInvalid == control_) g_reportingInvalid = nullptr;
  if (IsWindow(control_) && oldProc_)
    SetWindowLongPtrW(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc_));
  {
    std::lock_guard<std::mutex> g(Lock());
    Bound().erase(control_);
  }
  control_ = nullptr;
  oldProc_ = nullptr;
}

LRESULT TControl::StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TControl* self = Find(window);
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  // Handlers can send further messages to the same control, which come back through here. The
  // outer message is kept and put back so that DefaultProcessing still forwards the right one:
  // EvChar sends EM_GETSEL while handling WM_CHAR, and afterwards must pass on WM_CHAR.
  UINT m = self->curMessage_;
  WPARAM w = self->curWParam_;
  LPARAM l = self->curLParam_;
  self->curMessage_ = message;
  self->curWParam_ = wParam;
  self->curLParam_ = lParam;
  WNDPROC old = self->oldProc_;
  LRESULT result;
  // The last message a window gets. The object lets go of the handle first, so the old procedure
  // was copied beforehand, as Unbind clears it.
  if (message == WM_NCDESTROY) {
    self->Unbind();
    result = CallWindowProcW(old, window, message, wParam, lParam);
    return result;
  }
  result = self->WindowProc(message, wParam, lParam);
  self->curMessage_ = m;
  self->curWParam_ = w;
  self->curLParam_ = l;
  return result;
}

LRESULT TControl::WindowProc(UINT, WPARAM, LPARAM) { return DefaultProcessing(); }

LRESULT TControl::DefaultProcessing() {
  if (!control_ || !oldProc_) return 0;
  return CallWindowProcW(oldProc_, control_, curMessage_, curWParam_, curLParam_);
}

std::wstring TControl::GetText() const {
  if (!control_) return {};
  int length = GetWindowTextLengthW(control_);
  // One extra place for the terminating null; the text is then cut to the characters really
  // copied.
  std::wstring text(std::size_t(length) + 1, L'\0');
  int got = GetWindowTextW(control_, text.data(), length + 1);
  text.resize(std::size_t(got > 0 ? got : 0));
  return text;
}

void TControl::SetText(const std::wstring& text) {
  if (control_) SetWindowTextW(control_, text.c_str());
}

LRESULT TControl::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return control_ ? SendMessageW(control_, message, wParam, lParam) : 0;
}

// Before the window exists the change goes into Attr.Style, which Create uses. A bit in both masks
// ends up set, since removal comes first.
void TControl::ModifyStyle(DWORD remove, DWORD add) {
  if (control_) {
    LONG style = GetWindowLongW(control_, GWL_STYLE);
    SetWindowLongW(control_, GWL_STYLE, LONG((DWORD(style) & ~remove) | add));
  } else {
    Attr.Style = (Attr.Style & ~remove) | add;
  }
}

TEdit::TEdit(TWindow* parent, int id, UINT textLimit, TModule* module)
    : TControl(parent, id, module), textLimit_(textLimit) {}

TEdit::TEdit(TWindow* parent, int id, LPCWSTR text, int x, int y, int w, int h, UINT textLimit, bool multiline,
             TModule* module)
    : TControl(parent, id, module), textLimit_(textLimit) {
  SetInitialTitle(text);
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL |
               (multiline ? ES_MULTILINE | ES_AUTOVSCROLL : 0);
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
}

TComboBox::TComboBox(TWindow* parent, int id, int x, int y, int w, int h, DWORD style, UINT textLimit,
                     TModule* module)
    : TControl(parent, id, module), textLimit_(textLimit) {
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | style;
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
}

TScrollBar::TScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool horizontal, TModule* module)
    : TControl(parent, id, module), horizontal_(horizontal) {
  Attr.Style = WS_CHILD | WS_VISIBLE | (horizontal ? SBS_HORZ : SBS_VERT);
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
}

bool TScrollBar::GetScrollInfo(SCROLLINFO& info) const {
  // Fills in only the size; the caller chooses the wanted fields in fMask beforehand.
  info.cbSize = sizeof info;
  return GetHandle() && ::GetScrollInfo(GetHandle(), SB_CTL, &info);
}

void TScrollBar::SetScrollInfo(const SCROLLINFO& info, bool redraw) {
  if (GetHandle()) ::SetScrollInfo(GetHandle(), SB_CTL, &info, redraw);
}

int TScrollBar::GetPosition() const {
  SCROLLINFO info{};
  info.fMask = SIF_POS;
  return GetScrollInfo(info) ? info.nPos : 0;
}

void TScrollBar::SetPosition(int position, bool redraw) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(info, redraw);
}

TEdit::~TEdit() = default;

void TEdit::SetupWindow() {
  TControl::SetupWindow();
  // A limit of 0 sends nothing and leaves the control's default limit in place.
  if (textLimit_) SendMessage(EM_LIMITTEXT, textLimit_);
  // Styles asked for before binding (ES_NUMBER and the like) reach the control.
  DWORD extra = Attr.Style & ES_NUMBER;
  if (extra) ModifyStyle(0, extra);
}

void TEdit::SetTextLimit(UINT limit) {
  textLimit_ = limit;
  if (GetHandle()) SendMessage(EM_LIMITTEXT, limit);
}

void TEdit::SetValidator(TValidator* validator) { validator_.reset(validator); }

bool TEdit::IsValid(bool reportError) {
  if (!validator_) return true;
  std::wstring text = GetText();
  // Valid is given this edit so that it can report the error; IsValid just answers.
  if (reportError) return validator_->Valid(text, this);
  return validator_->IsValid(text);
}

bool TEdit::CanClose() {
  if (IsValid(true)) return true;
  // The focus returns to the offending field, and false tells the caller not to close.
  if (GetHandle()) SetFocus(GetHandle());
  return false;
}

LRESULT TEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR:
      EvChar(UINT(wParam), UINT(LOWORD(lParam)), UINT(HIWORD(lParam)));
      return 0;
    case WM_KILLFOCUS: {
      // The control finishes losing the focus before its text is judged.
      LRESULT r = DefaultProcessing();
      // Leaving an invalid field is reported, unless the user is cancelling.
      HWND to = reinterpret_cast<HWND>(wParam);
      bool cancelling = to && GetDlgCtrlID(to) == IDCANCEL;
      // One report at a time: when the focus is pulled back to invalid field A, field B loses it,
      // and B must not start a report of its own.
      if (validator_ && !cancelling && !g_reportingInvalid && !validator_->IsValid(GetText())) {
        g_reportingInvalid = GetHandle();
        // Posted, not sent, so the error and the SetFocus that follows run after the current focus
        // change is over.
        PostMessageW(GetHandle(), WM_CHILDINVALID, 0, reinterpret_cast<LPARAM>(GetHandle()));
      }
      return r;
    }
    case WM_CHILDINVALID:
      EvChildInvalid(reinterpret_cast<HWND>(lParam));
      // Cleared only after the handler has moved the focus back, so the flag covers that move as
      // well.
      if (g_reportingInvalid == GetHandle()) g_reportingInvalid = nullptr;
      return 0;
    default: return TControl::WindowProc(message, wParam, lParam);
  }
}

void TEdit::EvChar(UINT key, UINT, UINT) {
  // Codes below 0x20, such as Backspace (0x08), skip the filter and go straight to the control.
  if (validator_ && key >= 0x20) {
    DWORD start = 0, end = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    std::wstring text = GetText();
    if (start > text.size()) start = DWORD(text.size());
    if (end > text.size() || end < start) end = DWORD(std::max<std::size_t>(start, std::min<std::size_t>(end, text.size())));
    // Builds the text as it would be after the key: with "1234", characters 1 to 3 selected and
    // key 9, it is "1" + "9" + "4" = "194". The selection was clamped above so that substr stays
    // in range.
    std::wstring after = text.substr(0, start) + wchar_t(key) + text.substr(end);
    if (!validator_->IsValidInput(after, false)) {
      MessageBeep(0);
      // Returning without DefaultProcessing drops the key, so the text and selection stay as they
      // were.
      return;
    }
  }
  DefaultProcessing();
}

void TEdit::EvChildInvalid(HWND) {
  if (!validator_ || !GetHandle()) return;
  if (validator_->IsValid(GetText())) return;  // mended meanwhile
  validator_->Error(this);
  SetFocus(GetHandle());
}

std::wstring TComboBox::GetString(int index) const {
  LRESULT length = SendMessage(CB_GETLBTEXTLEN, WPARAM(index));
  // CB_ERR means there is no such item; the result is then empty.
  if (length == CB_ERR || length < 0) return {};
  std::wstring text(std::size_t(length) + 1, L'\0');
  SendMessage(CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::size_t(length));
  return text;
}

int TTabControl::Add(const std::wstring& text) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  // Inserting at the current count puts the tab last; a failed insertion gives -1.
  return int(SendMessage(TCM_INSERTITEMW, WPARAM(GetCount()), reinterpret_cast<LPARAM>(&item)));
}

}  // namespace OWL
