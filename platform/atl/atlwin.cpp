/*
 * Links window handles to the objects behind them, and registers window classes and centres
 * windows. One mutex guards the handle table for all threads. The object being created waits in a
 * per-thread slot, where Create puts it and the new window's first message picks it up.
 */
#include "platform/atl/atlwin.h"

#include <map>
#include <mutex>

namespace ATL {

RECT CWindow::rcDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

namespace detail {
namespace {
struct Table {
  std::mutex lock;
  std::map<HWND, void*> objects;
};
Table& T() {
  // Never deleted, so a window that goes away during static destruction can still be looked up.
  static Table* t = new Table;  // lives as long as the process
  return *t;
}
}  // namespace
void SetWindowObject(HWND window, void* object) {
  std::lock_guard<std::mutex> g(T().lock);
  T().objects[window] = object;
}
void* WindowObject(HWND window) {
  std::lock_guard<std::mutex> g(T().lock);
  auto it = T().objects.find(window);
  return it == T().objects.end() ? nullptr : it->second;
}
void RemoveWindowObject(HWND window) {
  std::lock_guard<std::mutex> g(T().lock);
  T().objects.erase(window);
}
void*& CreatingObject() {
  thread_local void* creating = nullptr;
  return creating;
}
}  // namespace detail

ATOM CWndClassInfo::Register(WNDPROC* superProc) {
  if (superProc) *superProc = ::DefWindowProcW;
  if (!m_wc.lpszClassName) {
    // The address of this object keeps the name distinct from those of other live class infos.
    std::swprintf(m_szAutoName, sizeof m_szAutoName / sizeof m_szAutoName[0], L"ATL:%p", static_cast<void*>(this));
    m_wc.lpszClassName = m_szAutoName;
  }
  // Registered again when it went away (classes are per process, and tests reset them).
  WNDCLASSEXW existing{};
  if (m_atom && ::GetClassInfoExW(m_wc.hInstance, m_wc.lpszClassName, &existing)) return m_atom;
  if (!m_wc.hCursor && m_lpszCursorID) m_wc.hCursor = ::LoadCursorW(m_bSystemCursor ? nullptr : m_wc.hInstance, m_lpszCursorID);
  m_atom = ::RegisterClassExW(&m_wc);
  return m_atom;
}

BOOL CWindow::CenterWindow(HWND center) {
  RECT r, c;
  ::GetWindowRect(m_hWnd, &r);
  if (center) ::GetWindowRect(center, &c);
  else ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &c, 0);
  // A window 100 wide over an area from 0 to 500 gets x = 0 + (500 - 100) / 2 = 200.
  int x = c.left + ((c.right - c.left) - (r.right - r.left)) / 2;
  int y = c.top + ((c.bottom - c.top) - (r.bottom - r.top)) / 2;
  // SetWindowPos places a child in its parent's client coordinates, not in screen coordinates.
  if (GetStyle() & WS_CHILD) {
    POINT p{x, y};
    ::ScreenToClient(::GetParent(m_hWnd), &p);
    x = p.x;
    y = p.y;
  }
  return ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace ATL
