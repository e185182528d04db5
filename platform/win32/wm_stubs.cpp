/*
 * Empty window-manager hooks: scroll bars register and paint nothing, and their mouse handler
 * answers 0.
 */
#include "platform/win32/wm_internal.h"
namespace win32::windows {
void RegisterScrollBarClass() {}
void RegisterTabClass() {}
void ScrollBarsPaint(HWND, HDC) {}
LRESULT ScrollBarNcMouse(HWND, UINT, WPARAM, LPARAM) { return 0; }
}
