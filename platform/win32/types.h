// Windows base types and widths as this platform fixes them: LONG, DWORD and
// HRESULT are 32-bit, the pointer-sized types follow the pointer, and the wide
// character is wchar_t (32-bit here).
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY
#define STDMETHODCALLTYPE
#define STDAPICALLTYPE
#define WINAPIV
#define __stdcall
#define __cdecl

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using DWORD64 = std::uint64_t;
using QWORD = std::uint64_t;
using UINT8 = std::uint8_t;
using UINT16 = std::uint16_t;
using UINT32 = std::uint32_t;
using UINT64 = std::uint64_t;
using INT8 = std::int8_t;
using INT16 = std::int16_t;
using INT32 = std::int32_t;
using INT64 = std::int64_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using LONG32 = std::int32_t;
using ULONG32 = std::uint32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using DWORDLONG = std::uint64_t;
using LONG64 = std::int64_t;
using ULONG64 = std::uint64_t;
using INT = int;
using UINT = unsigned int;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using UCHAR = unsigned char;
using BOOLEAN = BYTE;
using BOOL = int;
using FLOAT = float;
using DOUBLE = double;
using WCHAR = wchar_t;
using TCHAR = wchar_t;
using OLECHAR = wchar_t;
using VOID = void;
using PVOID = void*;
using LPVOID = void*;
using LPCVOID = const void*;

using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using SSIZE_T = std::ptrdiff_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;

using LPSTR = char*;
using LPCSTR = const char*;
using PSTR = char*;
using PCSTR = const char*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using PWSTR = wchar_t*;
using PCWSTR = const wchar_t*;
using LPTSTR = wchar_t*;
using LPCTSTR = const wchar_t*;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using LPBYTE = BYTE*;
using LPWORD = WORD*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;
using LPBOOL = BOOL*;
using PLONG = LONG*;
using PULONG = ULONG*;
using LPINT = int*;
using LPUINT = UINT*;
using PUINT = UINT*;

using HRESULT = LONG;
using SCODE = LONG;
using LCID = DWORD;
using LANGID = WORD;
using COLORREF = DWORD;
using VARIANT_BOOL = SHORT;
using BSTR = OLECHAR*;
using DATE = double;
using VARTYPE = USHORT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
// All 16 bits are set, so the value is -1 and does not equal TRUE, which is 1. Test a VARIANT_BOOL
// against VARIANT_FALSE, not against TRUE.
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

// Counts characters, the terminating null included.
#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu

// Handles are distinct pointer types, as with STRICT.
#define DECLARE_HANDLE(name) struct name##__ { int unused; }; using name = name##__*
using HANDLE = void*;
// Each use declares its own struct, so passing an HWND where an HINSTANCE is expected does not
// compile. HMODULE is an alias of HINSTANCE and mixes freely with it. HANDLE is void*, so every
// handle converts to it implicitly, but not back.
DECLARE_HANDLE(HINSTANCE);
using HMODULE = HINSTANCE;
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HKEY);
DECLARE_HANDLE(HRSRC);
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;

// The first argument is the low half: MAKEWORD(0x34, 0x12) is 0x1234.
#define MAKEWORD(a, b) ((WORD)(((BYTE)(((DWORD_PTR)(a)) & 0xff)) | ((WORD)((BYTE)(((DWORD_PTR)(b)) & 0xff))) << 8))
// The result is signed: a high word of 0x8000 or more makes it negative, and widening it to a
// 64-bit LPARAM copies the sign upwards. LOWORD and HIWORD mask their results, so they still
// return the original halves.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
// Takes bits 16 to 31 only, also from a 64-bit value. The result is unsigned: a packed coordinate
// of -5 reads as 65531 until it is cast to SHORT.
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))

// Red is in the lowest byte: RGB(0x11, 0x22, 0x33) is 0x00332211. Each argument is cut to a byte,
// so 256 becomes 0.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

// The primary language takes the low 10 bits and the sublanguage the bits above: German with the
// default sublanguage is (1 << 10) | 7, or 0x0407. PRIMARYLANGID and SUBLANGID take it apart
// again.
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
#define PRIMARYLANGID(lgid) ((WORD)(lgid) & 0x3ff)
#define SUBLANGID(lgid) ((WORD)(lgid) >> 10)
// The sort order goes above the 16-bit language id, so with SORT_DEFAULT the LCID has the same
// number as the LANGID.
#define MAKELCID(lgid, srtid) ((DWORD)((((DWORD)((WORD)(srtid))) << 16) | ((DWORD)((WORD)(lgid)))))
#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_GERMAN 0x07
#define LANG_FRENCH 0x0c
#define LANG_ITALIAN 0x10
#define LANG_SPANISH 0x0a
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define SUBLANG_ENGLISH_US 0x01
#define SORT_DEFAULT 0x0
// Works out as 0x0400, and the system default below as 0x0800. Neither names a real language; both
// ask for a configured one.
#define LANG_USER_DEFAULT (MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT))
#define LANG_SYSTEM_DEFAULT (MAKELANGID(LANG_NEUTRAL, SUBLANG_SYS_DEFAULT))
#define LOCALE_USER_DEFAULT (MAKELCID(LANG_USER_DEFAULT, SORT_DEFAULT))
#define LOCALE_SYSTEM_DEFAULT (MAKELCID(LANG_SYSTEM_DEFAULT, SORT_DEFAULT))

// The two halves overlay QuadPart, with LowPart first in memory, which matches the low 32 bits
// only on a little-endian machine. HighPart is signed because it carries the sign: a QuadPart of
// -1 reads as LowPart 0xFFFFFFFF and HighPart -1.
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
};
// Same layout with an unsigned high half, so all bits set is the largest value and not -1.
union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  ULONGLONG QuadPart;
};
