// Dialogs from templates. The compiled form of a DIALOGEX statement (tools/rc)
// follows the extended template's layout with 32-bit characters: a header of
// DLGTEMPLATEEX fields, then the menu, class and caption each as a 0-terminated
// text or 0xFFFF and a number (one wchar_t each), then, with DS_SETFONT, the point
// size (WORD), weight (WORD), italic and charset (BYTE each) and the face; then the
// items, each aligned to 4 bytes: DLGITEMTEMPLATEEX fields, class, title, and a
// WORD count of creation data bytes that follow.
#pragma once

#include "platform/win32/messagebox.h"
#include "platform/win32/user.h"

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

#define WC_DIALOG MAKEINTRESOURCEW(0x8002)

#pragma pack(push, 2)
struct DLGTEMPLATEEX_HEAD {
  WORD dlgVer;     // 1
  WORD signature;  // 0xFFFF
  DWORD helpID;
  DWORD exStyle;
  DWORD style;
  WORD cDlgItems;
  short x, y, cx, cy;
};
struct DLGITEMTEMPLATEEX_HEAD {
  DWORD helpID;
  DWORD exStyle;
  DWORD style;
  short x, y, cx, cy;
  DWORD id;
};
#pragma pack(pop)
struct DLGTEMPLATE;  // the template bytes; only passed through
using LPCDLGTEMPLATEW = const DLGTEMPLATE*;

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW tmpl, HWND owner, DLGPROC proc, LPARAM param);
// Modal: the owner is disabled while the dialog runs its loop (asking the idle script
// when nothing is due; with none, the dialog ends with IDCANCEL).
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW tmpl, HWND owner, DLGPROC proc, LPARAM param);
#define CreateDialogW(i, n, o, p) CreateDialogParamW(i, n, o, p, 0)
#define DialogBoxW(i, n, o, p) DialogBoxParamW(i, n, o, p, 0)
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessageW(HWND dialog, MSG* msg);
BOOL MapDialogRect(HWND dialog, LPRECT rect);
LONG GetDialogBaseUnits();
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int max);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
