// Resources of modules: FindResourceExW, LoadResource, LoadStringW and friends.
//
// Layout: an RT_STRING resource is block (id / 16) + 1 and holds 16 entries, each a
// length and that many characters without terminator. Characters are wchar_t (4
// bytes here); the length is a 16-bit count stored in one wchar_t slot, so an entry
// is 1 + length wchar_t. An entry of length 0 is absent.
//
// Languages: FindResourceExW with a language other than 0 finds that language only.
// FindResourceW (and FindResourceExW with language 0) takes the first of: the
// thread's user-interface language, its primary language with SUBLANG_NEUTRAL,
// LANG_NEUTRAL, English (US), then the first language the script declared.
// A null module handle is the running executable.
#pragma once

#include "platform/win32/types.h"

#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_FONTDIR MAKEINTRESOURCEW(7)
#define RT_FONT MAKEINTRESOURCEW(8)
#define RT_ACCELERATOR MAKEINTRESOURCEW(9)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_MESSAGETABLE MAKEINTRESOURCEW(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCEW(12)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
#define RT_VERSION MAKEINTRESOURCEW(16)
#define RT_HTML MAKEINTRESOURCEW(23)
#define RT_MANIFEST MAKEINTRESOURCEW(24)

// Names may be MAKEINTRESOURCEW values, "#123" or texts (compared ignoring case).
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);

// With bufferMax 0, *(LPWSTR*)buffer receives a pointer to the read-only entry and
// the result is its length. Otherwise at most bufferMax - 1 characters are copied
// and terminated. 0 when the entry is absent.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);

// The thread's user-interface language (default English (US), 0x0409).
LANGID GetThreadUILanguage();
LANGID SetThreadUILanguage(LANGID language);
LANGID GetUserDefaultUILanguage();
