// Regional settings of the user: GetLocaleInfoA/W. Only the user's default
// locale (LOCALE_USER_DEFAULT) and the system default answer; their values come
// from one table that starts as a United States English user's and that the
// test hooks (testhooks/locale_hooks.h) can change.
#pragma once

#include "platform/win32/types.h"

using LCTYPE = DWORD;

#define LOCALE_SLIST 0x0000000C
#define LOCALE_IDEFAULTCODEPAGE 0x0000000B
#define LOCALE_SDECIMAL 0x0000000E
#define LOCALE_STHOUSAND 0x0000000F
#define LOCALE_SDATE 0x0000001D
#define LOCALE_STIME 0x0000001E
#define LOCALE_SSHORTDATE 0x0000001F
#define LOCALE_SLONGDATE 0x00000020
#define LOCALE_ITIME 0x00000023
#define LOCALE_S1159 0x00000028
#define LOCALE_S2359 0x00000029
#define LOCALE_STIMEFORMAT 0x00001003
#define LOCALE_ITIMEMARKPOSN 0x00001005

// The value's length in characters with its terminator; with size 0 only the
// length is returned and data is not touched. 0 on failure: ERROR_INVALID_PARAMETER
// for another locale or a null buffer, ERROR_INVALID_FLAGS for an item without a
// value, ERROR_INSUFFICIENT_BUFFER when size is too small.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size);
// The same in the ANSI code page; lengths count bytes.
int GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR data, int size);
