#include "platform/win32/wm_internal.h"
namespace win32::windows {
void RegisterDialogClass() {}
void RegisterButtonClass() {}
void RegisterStaticClass() {}
void RegisterEditClass() {}
void RegisterComboBoxClass() {}
void RegisterScrollBarClass() {}
void RegisterTabClass() {}
HWND DialogFor(HWND) { return nullptr; }
void ClipboardWindowGone(HWND) {}
void ScrollBarsPaint(HWND, HDC) {}
LRESULT ScrollBarNcMouse(HWND, UINT, WPARAM, LPARAM) { return 0; }
}
BOOL IsDialogMessageW(HWND, MSG*) { return FALSE; }
