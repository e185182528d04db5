// TWindow: a window object over a window of the window manager, made by Create
// from its creation attributes, or an alias over a window someone else made.
// GetWindowPtr finds the object of a handle. Messages reach WindowProc; the
// framework's response tables, painting and the rest build on it.
#pragma once

#include "platform/owl/module.h"
#include "platform/win32/user.h"

namespace OWL {

struct TWindowAttr {
  DWORD Style = WS_CHILD | WS_VISIBLE;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  int Id = 0;
};

class TWindow {
 public:
  // A window still to be created; parent may be null (a top-level window).
  explicit TWindow(TWindow* parent, LPCWSTR title = nullptr, TModule* module = nullptr);
  // An alias over an existing window: the object never destroys the window.
  explicit TWindow(HWND handle, TModule* module = nullptr);
  // Destroys the window unless the object is an alias.
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  // Creates the window from the attributes (child of the parent's window), then
  // runs SetupWindow. False when the window manager refuses or the parent has no
  // window; true at once when the window exists already.
  virtual bool Create();
  // Whether the window may close; true unless a derived window says otherwise.
  virtual bool CanClose() { return true; }
  // The window class the window is made in, registered on first use with the
  // framework's window procedure.
  virtual LPCWSTR GetClassName() { return L"OwlWindow"; }
  virtual void SetupWindow() {}
  virtual void CleanupWindow() {}
  // The window's messages; the default is the window manager's.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Destroys the window (not for an alias).
  void Destroy();

  HWND GetHandle() const { return handle_; }
  operator HWND() const { return handle_; }
  TWindow* GetParentO() const { return parent_; }
  TModule* GetModule() const { return module_; }
  bool IsAlias() const { return alias_; }
  const std::wstring& GetTitle() const { return title_; }

  TWindowAttr Attr;

 protected:
  // The title the window is created with.
  void SetInitialTitle(LPCWSTR title) { title_ = title ? title : L""; }

 private:
  static LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Forget();

  TWindow* parent_ = nullptr;
  TModule* module_ = nullptr;
  HWND handle_ = nullptr;
  bool alias_ = false;
  std::wstring title_;
};

// The window object of a handle, or null.
TWindow* GetWindowPtr(HWND window);

}  // namespace OWL
