/*
 * Ties window objects to handles through one map under a recursive mutex and routes messages to
 * them. Create registers the class if it is missing and passes the object as the creation
 * parameter; StaticProc picks it up at WM_NCCREATE, binds it, and looks it up by handle for the
 * messages that follow. WM_NCDESTROY, Destroy or the destructor drops the binding.
 */
#include "platform/owl/window.h"

#include <map>
#include <mutex>

#include "platform/owl/dialog.h"

namespace OWL {
namespace {

std::recursive_mutex& Lock() {
  static std::recursive_mutex lock;
  return lock;
}
// Handle to object; an alias is listed only while no real object claims the handle.
std::map<HWND, TWindow*>& Objects() {
  static std::map<HWND, TWindow*> objects;
  return objects;
}

void Bind(HWND handle, TWindow* window) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Objects()[handle] = window;
}

void Unbind(HWND handle, TWindow* window) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  auto it = Objects().find(handle);
  // The entry goes only if it still names this object. An alias whose handle was later claimed by
  // a real object must not remove that object's entry.
  if (it != Objects().end() && it->second == window) Objects().erase(it);
}

// The class is registered again whenever it is missing (the registry may have
// been reset).
bool EnsureClass(LPCWSTR name, LRESULT (*proc)(HWND, UINT, WPARAM, LPARAM)) {
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  if (GetClassInfoExW(nullptr, name, &info)) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) != 0;
}

}  // namespace

TWindow::TWindow(TWindow* parent, LPCWSTR title, TModule* module)
    : parent_(parent), module_(module ? module : (parent ? parent->GetModule() : nullptr)),
      title_(title ? title : L"") {
  if (!parent) Attr.Style = WS_OVERLAPPEDWINDOW;
}

TWindow::TWindow(HWND handle, TModule* module) : module_(module), handle_(handle), alias_(true) {
  if (handle && !GetWindowPtr(handle)) Bind(handle, this);
}

TWindow::~TWindow() {
  // The derived part is already gone here, so messages sent during this Destroy reach TWindow's
  // own WindowProc and CleanupWindow, not the overrides.
  if (!alias_) Destroy();
  Forget();
}

void TWindow::Forget() {
  if (handle_) Unbind(handle_, this);
  handle_ = nullptr;
}

bool TWindow::Create() {
  if (handle_) return true;
  const std::wstring className = GetClassName();
  if (!EnsureClass(className.c_str(), &StaticProc)) return false;
  HWND parentHandle = HandleOf(parent_);  // dialogs and controls keep their own handle
  if (parent_ && !parentHandle) return false;
  DWORD style = Attr.Style;
  // A child window cannot be made without a parent, so the bit is dropped when there is no parent
  // handle.
  if (!parentHandle) style &= ~DWORD(WS_CHILD);
  HWND made = CreateWindowExW(Attr.ExStyle, className.c_str(), title_.c_str(), style, Attr.X, Attr.Y, Attr.W, Attr.H,
                              parentHandle, reinterpret_cast<HMENU>(LONG_PTR(Attr.Id)),
                              module_ ? module_->GetHandle() : nullptr, this);
  if (!made) return false;
  SetupWindow();
  return true;
}

void TWindow::Destroy() {
  if (alias_ || !handle_) return;
  if (IsWindow(handle_)) DestroyWindow(handle_);
  Forget();
}

LRESULT TWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT TWindow::StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    if (auto* self = static_cast<TWindow*>(cs->lpCreateParams)) {
      // Set before CreateWindowExW returns, because WindowProc already runs during creation and
      // passes handle_ on to DefWindowProcW.
      self->handle_ = window;
      Bind(window, self);
    }
  }
  TWindow* self = GetWindowPtr(window);
  if (!self || self->alias_) return DefWindowProcW(window, message, wParam, lParam);
  // Cleanup comes before WindowProc sees the message, while the handle is still valid and bound.
  if (message == WM_DESTROY) self->CleanupWindow();
  LRESULT result = self->WindowProc(message, wParam, lParam);
  // This is a window's last message. Forgetting waits until WindowProc has returned, since that
  // still needs handle_.
  if (message == WM_NCDESTROY) self->Forget();
  return result;
}

TWindow* GetWindowPtr(HWND window) {
  if (!window) return nullptr;
  std::lock_guard<std::recursive_mutex> g(Lock());
  auto it = Objects().find(window);
  return it == Objects().end() ? nullptr : it->second;
}

}  // namespace OWL
