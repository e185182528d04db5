// SetSysColors and the test hooks of the system table.
#include "platform/win32/testhooks/sysparams_hooks.h"
#include "platform/win32/wm_internal.h"

// A count of 0 is accepted even with null arrays. Indexes outside the table are skipped by
// SetColor.
BOOL SetSysColors(int count, const INT* elements, const COLORREF* values) {
  if (count < 0 || (count && (!elements || !values))) return FALSE;
  for (int i = 0; i < count; ++i) win32::sysparams::SetColor(elements[i], values[i]);
  std::vector<HWND> all;
  {
    std::lock_guard<std::recursive_mutex> g(win32::windows::Lock());
    // The list is copied and the lock released before sending, because the handlers run other code
    // that may create or destroy windows.
    all = win32::windows::TopLevel();
  }
  for (HWND h : all) SendMessageW(h, WM_SYSCOLORCHANGE, 0, 0);
  InvalidateRect(nullptr, nullptr, TRUE);
  return TRUE;
}

namespace win32::testhooks {
void SetSystemColor(int index, COLORREF color) {
  INT e = index;
  SetSysColors(1, &e, &color);
}
void SetSystemMetric(int index, int value) { win32::sysparams::SetMetric(index, value); }
void ResetSystemTable() { win32::sysparams::ResetTable(); }
}  // namespace win32::testhooks
