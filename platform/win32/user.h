// Windows of the window manager: classes, creation and destruction, the parent
// and owner relations, Z order, styles, the owning process and thread, and
// synchronous messages. Top-level windows are in Z order from the top; a new
// top-level window goes on top (topmost windows stay above the others), a new
// child below its siblings. Positions of child windows are relative to their
// parent's client area; windows have no non-client area yet, so the client area
// is the whole window.
#pragma once

#include "platform/win32/windef.h"

// Declares the window API together with the structures and constants its calls and messages carry.
// A program registers a class, creates windows of it and from then on is called back through the
// class's WNDPROC, for the first time while CreateWindowExW is still running. Messages the
// procedure does not handle go on to DefWindowProcW, and DestroyWindow ends the window's life. The
// headers for queues, timers, painting, input and menus are included near the end, after the
// declarations here.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
// The DWORD cast in the middle prevents sign extension where LPARAM is 64 bits wide: l = 0 and h =
// 0x8000 give 0x80000000, not 0xFFFFFFFF80000000.
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

struct WNDCLASSEXW {
  // By Win32 convention the caller sets this to sizeof(WNDCLASSEXW) before passing the struct.
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  // Extra bytes kept for each window, reached through the non-negative indexes of
  // GetWindowLongPtrW and SetWindowLongPtrW.
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
};
// WNDCLASSEXW without cbSize and hIconSm; the other fields keep their order.
struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};
// The lParam of WM_NCCREATE and WM_CREATE. The fields are the parameters of CreateWindowExW in
// reverse: lpCreateParams is its last one, dwExStyle its first.
struct CREATESTRUCTW {
  // The usual way to hand an object to its window procedure, which can then store the pointer
  // under GWLP_USERDATA for later messages.
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};
using LPCREATESTRUCTW = CREATESTRUCTW*;

// Window styles.
#define WS_OVERLAPPED 0x00000000L
// The top bit of 32. In a signed LONG, as in CREATESTRUCTW or from GetWindowLongW, a popup's style
// is negative, so test it with & and not with > 0.
#define WS_POPUP 0x80000000L
// For a child, the menu argument of CreateWindowExW carries the control id instead of a menu, the
// number GetDlgItem searches for.
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Two bits, WS_BORDER | WS_DLGFRAME. Compare (style & WS_CAPTION) == WS_CAPTION, because a window
// with WS_BORDER alone also gives a non-zero result.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
// WS_GROUP and WS_TABSTOP have the same values as WS_MINIMIZEBOX and WS_MAXIMIZEBOX. Controls in a
// dialog read the bits the first way, framed top-level windows the second.
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_MDICHILD 0x00000040L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTEXTHELP 0x00000400L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L
#define WS_EX_LAYERED 0x00080000L
#define WS_EX_NOACTIVATE 0x08000000L

// Class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000
#define CS_DROPSHADOW 0x00020000

// The literal alone is unsigned; the cast makes it the lowest int, so it compares correctly with
// the signed x, y, width and height.
#define CW_USEDEFAULT ((int)0x80000000)

// Negative indexes name the built-in fields of a window, which keeps them apart from the byte
// offsets into its extra bytes, starting at 0.
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWLP_USERDATA (-21)
#define GWL_WNDPROC GWLP_WNDPROC
#define GWL_ID GWLP_ID
#define GWL_USERDATA GWLP_USERDATA
#define DWLP_MSGRESULT 0
// The dialog slots are offsets built from the type sizes, so they do not overlap. With 8-byte
// results and pointers they lie at 0, 8 and 16.
#define DWLP_DLGPROC ((LONG_PTR)sizeof(LRESULT))
#define DWLP_USER (DWLP_DLGPROC + (LONG_PTR)sizeof(void*))
// Least cbWndExtra for a class used by dialogs. With 8-byte pointers the DWLP_USER slot ends at 16
// + 8 = 24, within these 30 bytes.
#define DLGWINDOWEXTRA 30

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
#define GW_ENABLEDPOPUP 6

// Follows parents only, so unlike GetParent it does not answer with the owner of a popup. GA_ROOT
// climbs the parents to the top, GA_ROOTOWNER climbs through owners as well.
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// The SWP_NO bits switch parts of SetWindowPos off. Flags of 0 therefore move, size and reorder
// the window all at once.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define SWP_DEFERERASE 0x2000
#define SWP_ASYNCWINDOWPOS 0x4000
#define SWP_NOCLIENTSIZE 0x0800
#define SWP_NOCLIENTMOVE 0x1000

// Special values for insertAfter, not real windows. As HWND_TOP is null, passing null without
// SWP_NOZORDER raises the window and does not leave its order alone.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
// Same value as HWND_TOP, but used where a window is expected: in MapWindowPoints it stands for
// screen coordinates.
#define HWND_DESKTOP ((HWND)0)
#define HWND_MESSAGE ((HWND)-3)

// Messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_SHOWWINDOW 0x0018
#define WM_SETTINGCHANGE 0x001A
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NOTIFY 0x004E
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
// The FIRST and LAST names give inclusive bounds for range tests and message filters, and are not
// messages of their own.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0109
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_ENTERIDLE 0x0121
#define WM_UNINITMENUPOPUP 0x0125
#define WM_CHANGEUISTATE 0x0127
#define WM_UPDATEUISTATE 0x0128
#define WM_QUERYUISTATE 0x0129
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
// The range up to WM_MOUSELAST takes in both wheel messages. The WM_NC mouse messages,
// WM_MOUSEHOVER and WM_MOUSELEAVE lie outside it and need their own tests.
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_MOUSEHWHEEL 0x020E
#define WM_MOUSELAST 0x020E
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_CAPTURECHANGED 0x0215
#define WM_MOVING 0x0216
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_MOUSEHOVER 0x02A1
#define WM_MOUSELEAVE 0x02A3
#define WM_NCMOUSELEAVE 0x02A2
#define WM_DPICHANGED 0x02E0
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_PRINT 0x0317
#define WM_PRINTCLIENT 0x0318
#define WM_THEMECHANGED 0x031A
// From here up to WM_APP the numbers are private to a window class, so the same number can mean
// different things to two classes. Messages shared across an application start at WM_APP.
#define WM_USER 0x0400
#define WM_APP 0x8000

// WM_ACTIVATE
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
// WM_MOUSEACTIVATE answers
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4
// WM_SIZE
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
// WM_PRINT
#define PRF_CHECKVISIBLE 0x00000001L
#define PRF_NONCLIENT 0x00000002L
#define PRF_CLIENT 0x00000004L
#define PRF_ERASEBKGND 0x00000008L
#define PRF_CHILDREN 0x00000010L
#define PRF_OWNED 0x00000020L
// WM_NCCALCSIZE
#define WVR_ALIGNTOP 0x0010
#define WVR_REDRAW 0x0300
// WM_SYSCOMMAND
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120
// WM_NCHITTEST
#define HTERROR (-2)
// Negative, so the hit-test result has to stay signed. It asks for the test to go on with the
// window underneath in the same thread.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTGROWBOX 4
#define HTSIZE HTGROWBOX
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
// The eight sizing edges and corners run without a gap from 10 to HTBOTTOMRIGHT at 17, so one
// range test covers them.
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTCLOSE 20
#define HTHELP 21
// Key state bits of mouse messages.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define WHEEL_DELTA 120
// The wheel distance is signed but HIWORD is not, hence the cast: one notch backwards arrives as
// 0xFF88 and becomes -120, which is -WHEEL_DELTA.
#define GET_WHEEL_DELTA_WPARAM(wp) ((short)HIWORD(wp))
#define GET_KEYSTATE_WPARAM(wp) (LOWORD(wp))

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};
// The lParam of WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED. flags holds SWP_ bits: x and y count
// only without SWP_NOMOVE, cx and cy only without SWP_NOSIZE.
struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};
using LPWINDOWPOS = WINDOWPOS*;
struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  WINDOWPOS* lppos;
};
struct STYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
};
// The lParam of WM_NOTIFY. Many notifications use a larger struct that begins with this header, so
// read code first and cast to the larger type afterwards.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
using LPNMHDR = NMHDR*;

#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_TLW_WITH_WSCHILD 1406L

// The result is 0 on failure. The atom can stand in for the class name in later calls.
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
ATOM RegisterClassW(const WNDCLASSW* wc);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* wc);
int GetClassNameW(HWND window, LPWSTR className, int maxCount);

// parent is the parent of a WS_CHILD window and the owner of any other. The
// window receives WM_NCCREATE and WM_CREATE; FALSE or -1 from them fails the call.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
#define CreateWindowW(cls, name, style, x, y, w, h, parent, menu, inst, param) \
  CreateWindowExW(0, cls, name, style, x, y, w, h, parent, menu, inst, param)
// Destroys the windows it owns, then the window (WM_DESTROY) and its children;
// WM_NCDESTROY reaches the children before their parent.
BOOL DestroyWindow(HWND window);

BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);  // it and all its ancestors have WS_VISIBLE
BOOL IsWindowEnabled(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);  // the previous state: TRUE if it was disabled
BOOL ShowWindow(HWND window, int command);    // TRUE if it was visible before
BOOL IsChild(HWND parent, HWND window);
HWND GetParent(HWND window);  // the parent of a child, the owner of a popup, else null
HWND SetParent(HWND window, HWND newParent);
HWND GetWindow(HWND window, UINT command);
HWND GetAncestor(HWND window, UINT flags);
HWND GetDesktopWindow();
HWND GetTopWindow(HWND parent);
int GetDlgCtrlID(HWND window);
HWND GetDlgItem(HWND dialog, int id);

// Top-level windows from the top of the Z order down; stops when proc answers FALSE.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM param);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param);
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM param);
// The return value is the thread; the process comes back through the pointer.
DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId);
// The popup owned by the window that was active last, else the window itself.
HWND GetLastActivePopup(HWND window);

HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND window);

// 0 can be a stored value as well as a failure. To tell them apart, clear the last error before
// the call and read it afterwards.
LONG_PTR GetWindowLongPtrW(HWND window, int index);
// Returns the value it replaced. When replacing GWLP_WNDPROC, keep that result, because the new
// procedure needs it for CallWindowProcW.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
// LONG holds 32 bits, too few for a 64-bit pointer. Use the Ptr forms for procedures, instances
// and user data that holds an address.
LONG GetWindowLongW(HWND window, int index);
LONG SetWindowLongW(HWND window, int index, LONG value);

// maxCount includes the terminating null, so a buffer of GetWindowTextLengthW() + 1 characters
// holds the whole text.
int GetWindowTextW(HWND window, LPWSTR text, int maxCount);
int GetWindowTextLengthW(HWND window);
BOOL SetWindowTextW(HWND window, LPCWSTR text);

// insertAfter is the window that ends up directly above this one, so this one is placed below it.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND window, LPRECT rect);  // screen coordinates
// The origin is 0, 0, so right and bottom are the width and height.
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
// Converts the points in place. A RECT can be passed as two points with a count of 2.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);

// Calls the window procedure at once, on the caller's thread.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Lets a replacement procedure pass messages on to the one it replaced. Calling SendMessageW there
// would enter the replacement again.
LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_NCCREATE: TRUE and the window text; WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH;
// WM_CLOSE destroys the window; everything else 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#define AW_HOR_POSITIVE 0x00000001
#define AW_HOR_NEGATIVE 0x00000002
#define AW_VER_POSITIVE 0x00000004
#define AW_VER_NEGATIVE 0x00000008
#define AW_CENTER 0x00000010
// With this flag the window ends up hidden, without it shown. The direction flags describe only
// the path to that state.
#define AW_HIDE 0x00010000
#define AW_ACTIVATE 0x00020000
#define AW_SLIDE 0x00040000
#define AW_BLEND 0x00080000

BOOL BringWindowToTop(HWND window);
BOOL IsZoomed(HWND window);
BOOL IsIconic(HWND window);
// Instant: the window is at once as the animation would leave it.
BOOL AnimateWindow(HWND window, DWORD time, DWORD flags);
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);

// Focus, capture and the caret.
HWND GetFocus();
HWND SetFocus(HWND window);  // the previous focus
HWND GetCapture();
HWND SetCapture(HWND window);  // the previous capture; the old one gets WM_CAPTURECHANGED
BOOL ReleaseCapture();
// There is one caret to share, so a window normally creates it on WM_SETFOCUS and destroys it on
// WM_KILLFOCUS. It stays invisible until ShowCaret.
BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND window);
BOOL HideCaret(HWND window);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);

#include "platform/win32/sysparams.h"
#include "platform/win32/msgqueue.h"
#include "platform/win32/timer.h"
#include "platform/win32/paint.h"
#include "platform/win32/input.h"
#include "platform/win32/menu.h"

// The action decides what param must point to: a RECT for this one, a BOOL for the animation
// settings, a UINT for the wheel lines.
#define SPI_GETWORKAREA 0x0030
#define SPI_GETKEYBOARDCUES 0x100A
#define SPI_GETMENUANIMATION 0x1002
#define SPI_GETCOMBOBOXANIMATION 0x1004
#define SPI_GETTOOLTIPANIMATION 0x1016
#define SPI_GETTOOLTIPFADE 0x1018
#define SPI_GETFLATMENU 0x1022
#define SPI_GETDRAGFULLWINDOWS 0x0026
#define SPI_GETWHEELSCROLLLINES 0x0068
#define SPI_GETHIGHCONTRAST 0x0042
// The work area of the primary monitor; tooltip animation and fading are on.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, PVOID param, UINT winIni);
