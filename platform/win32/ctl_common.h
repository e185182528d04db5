// What the standard controls share: their state in the window, notifications to
// the parent, colours asked of the parent and the font they draw with.
#pragma once

#include "platform/win32/controls.h"
#include "platform/win32/wm_internal.h"

namespace win32::windows {

template <class T>
T* ControlState(HWND h) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  Window* w = Find(h);
  if (!w) return nullptr;
  if (!w->control) w->control = std::make_unique<T>();
  return dynamic_cast<T*>(w->control.get());
}

inline HWND ParentOf(HWND h) { return (GetWindowLongW(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr; }

// WM_COMMAND with (id, code) to the parent.
inline void NotifyParent(HWND h, UINT code) {
  if (HWND p = ParentOf(h))
    SendMessageW(p, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), reinterpret_cast<LPARAM>(h));
}

// Selects the control's font and asks the parent for colours; returns the background brush.
inline HBRUSH PrepareDc(HWND h, HDC hdc, UINT ctlColor) {
  HFONT f = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
  SelectObject(hdc, f ? static_cast<HGDIOBJ>(f) : GetStockObject(DEFAULT_GUI_FONT));
  HWND p = ParentOf(h);
  LRESULT b = p ? SendMessageW(p, ctlColor, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(h))
                : DefWindowProcW(h, ctlColor, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(h));
  return b ? reinterpret_cast<HBRUSH>(b) : GetSysColorBrush(ctlColor == WM_CTLCOLOREDIT ? COLOR_WINDOW : COLOR_BTNFACE);
}

// Paints through WM_PAINT (into wParam's DC when given) or WM_PRINTCLIENT.
template <class F>
void PaintWith(HWND h, WPARAM given, F draw) {
  if (given) {
    draw(reinterpret_cast<HDC>(given));
    return;
  }
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(h, &ps);
  draw(hdc);
  EndPaint(h, &ps);
}

// A control's font-carrying messages; true when handled.
struct FontHolder : WindowExtra {
  HFONT font = nullptr;
};
inline bool FontMessage(HWND h, HFONT& font, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_SETFONT) {
    font = reinterpret_cast<HFONT>(wp);
    if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
    result = 0;
    return true;
  }
  if (msg == WM_GETFONT) {
    result = reinterpret_cast<LRESULT>(font);
    return true;
  }
  return false;
}

inline ATOM RegisterControl(LPCWSTR name, WNDPROC proc, UINT style, LPCWSTR cursor = IDC_ARROW) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursorW(nullptr, cursor);
  wc.lpszClassName = name;
  return RegisterSystemClass(wc);
}

}  // namespace win32::windows
