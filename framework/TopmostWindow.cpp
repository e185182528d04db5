/*
 * Finds an owner window by asking the host first and, failing that, walking the top-level windows
 * with EnumWindows. Collect gathers this process's non-child windows into the lookup object passed
 * through LPARAM, and Find takes the last one gathered.
 */
#include "framework/TopmostWindow.h"

#include "framework/FrameworkAccess.h"
#include "platform/win32/process.h"
#include "platform/win32/user.h"

HWND TopmostWindow::Get() {
  if (IHostApplication* host = WYKCOM::GetHostApplication()) {
    HWND main = nullptr;
    if (SUCCEEDED(host->GetMainWindow(&main)) && main) return main;
  }
  TopmostWindow lookup;
  return lookup.Find();
}

HWND TopmostWindow::Find() {
  EnumWindows(&TopmostWindow::Collect, reinterpret_cast<LPARAM>(this));
  return m_candidates.empty() ? nullptr : m_candidates.back().window;
}

BOOL CALLBACK TopmostWindow::Collect(HWND window, LPARAM self) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // TRUE keeps the enumeration going; FALSE would end it at the first foreign window.
  if (process != GetCurrentProcessId()) return TRUE;
  LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  if (style & WS_CHILD) return TRUE;
  reinterpret_cast<TopmostWindow*>(self)->m_candidates.push_back({window, IsWindowEnabled(window) != FALSE});
  return TRUE;
}
