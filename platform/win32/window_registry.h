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

namespace win32::windows {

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
// Screen position of the window's client origin.
POINT ClientOrigin(const Window& w);

}  // namespace win32::windows
