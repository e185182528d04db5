// The window registry behind user.h: every window class and window of the
// process. The window manager's later parts (queues, painting, input, controls)
// keep their per-window state here too.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/user.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_region cairo_region_t;

namespace win32::windows {

// Per-window state of a later layer (a standard control, a dialog); owned by the window.
struct WindowExtra {
  virtual ~WindowExtra() = default;
};

// A scroll bar's numbers (the window's own bars, or a scroll bar control).
struct ScrollState {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  bool tracking = false;
  UINT arrows = 0;  // ESB_ flags of disabled arrows
};

struct WindowClass {
  std::wstring name;  // as registered; looked up ignoring ASCII case
  UINT style = 0;
  WNDPROC proc = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::wstring menuName;
  ATOM atom = 0;
  bool builtin = false;  // a class of the platform (the standard controls): survives the test reset
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<const WindowClass> cls;
  std::wstring text;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // WS_CHILD windows only
  HWND owner = nullptr;   // top-level windows only
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;  // control id of a child, menu of a top-level window
  LONG_PTR userData = 0;
  std::vector<unsigned char> extra;  // cbWndExtra bytes
  RECT rect{};                       // relative to the parent's client area; screen for top-level
  DWORD processId = 0;
  DWORD threadId = 0;
  HWND lastActivePopup = nullptr;
  std::vector<HWND> children;  // Z order, top first
  bool destroying = false;
  bool created = false;  // WM_CREATE has been answered

  RECT client{};  // the client area in window coordinates (WM_NCCALCSIZE)
  RECT normal{};  // the rectangle to restore from maximised
  // Painting: the part of the client area to repaint (client coordinates), whether
  // the background is to be erased first and whether the frame is to be drawn.
  cairo_region_t* update = nullptr;
  bool erase = false;
  bool ncDirty = false;
  bool redraw = true;                 // WM_SETREDRAW
  cairo_surface_t* backing = nullptr;  // top-level windows: the pixels of the window and its children
  HRGN region = nullptr;               // SetWindowRgn's region, window coordinates; owned
  ScrollState hscroll, vscroll;        // the bars of WS_HSCROLL and WS_VSCROLL
  HFONT font = nullptr;                // WM_SETFONT of windows that keep one
  HMENU menu = nullptr;                // the menu bar of a top-level window
  std::unique_ptr<WindowExtra> control;  // a standard control's state
  std::unique_ptr<WindowExtra> dialog;   // a dialog's state

  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();
};

// Registers a class of the platform itself (standard controls and the like),
// which the test reset keeps.
ATOM RegisterBuiltinClass(const WNDCLASSEXW& wc);

// The registry's lock; held while reading or changing anything below, never
// while a window procedure runs.
std::recursive_mutex& Lock();
// Null when the handle is not a live window (the desktop is one).
Window* Find(HWND window);
// Top-level windows, top of the Z order first.
std::vector<HWND>& TopLevel();
// The siblings list that holds the window (the parent's children or the top level).
std::vector<HWND>& Siblings(const Window& w);
// Screen position of the window's top-left corner and of its client origin.
POINT WindowOrigin(const Window& w);
POINT ClientOrigin(const Window& w);
// The top-level window that holds the window (itself for a top-level window).
Window* Root(Window& w);
// Calls the window's procedure (or DefWindowProcW) without holding the lock; 0 for a dead window.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Registers a class of the system (standard controls, dialogs) under a fixed atom, or the next one.
ATOM RegisterSystemClass(const WNDCLASSEXW& wc, ATOM atom = 0);
// Rebuilds the non-client layout (WM_NCCALCSIZE) of a window of known rectangle.
void RecalcClient(HWND window);

}  // namespace win32::windows
