// The clipboard: in memory, per process. The clipboard
// owns what SetClipboardData hands it (a GlobalAlloc block, or a picture for
// CF_ENHMETAFILE) and frees it when emptied. CF_UNICODETEXT holds wchar_t text
// with its terminator; CF_TEXT is made from it (code page 1252) when asked.
#pragma once

#include "platform/win32/globalmem.h"
#include "platform/win32/user.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_DIB 8
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14
#define CF_LOCALE 16
#define CF_DIBV5 17

#define WM_RENDERFORMAT 0x0305
#define WM_RENDERALLFORMATS 0x0306
#define WM_DESTROYCLIPBOARD 0x0307
#define WM_CLIPBOARDUPDATE 0x031D

BOOL OpenClipboard(HWND owner);  // FALSE while another window has it open
BOOL CloseClipboard();
BOOL EmptyClipboard();           // the opener becomes the owner
HANDLE SetClipboardData(UINT format, HANDLE data);  // null data: rendered on demand (WM_RENDERFORMAT)
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT format);
UINT RegisterClipboardFormatW(LPCWSTR name);  // 0xC000 and up; the same name gives the same number
int GetClipboardFormatNameW(UINT format, LPWSTR name, int max);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
DWORD GetClipboardSequenceNumber();
