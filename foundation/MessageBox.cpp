/*
 * Passes its arguments on to MessageBoxExW; the last one is the language.
 */
#include "foundation/MessageBox.h"

#include "platform/win32/messagebox.h"

int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style) {
  return MessageBoxExW(owner, text, caption, style, 0);
}
