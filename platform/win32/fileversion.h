// The version block of a module's resources (RT_VERSION, id 1) and VerQueryValueW
// over it. Layout of each node: 16-bit total length (bytes, a multiple of 4),
// 16-bit value length (characters with terminator for a text, else bytes), 16-bit
// type (1 text, 0 binary), 16 bits of padding, the key (wchar_t, terminated),
// padding to 4, the value, padding to 4, the child nodes.
#pragma once

#include "platform/win32/types.h"

struct VS_FIXEDFILEINFO {
  DWORD dwSignature;  // 0xFEEF04BD
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};

#define VS_FFI_SIGNATURE 0xFEEF04BDL
#define VS_FF_DEBUG 0x00000001L
#define VS_FF_PRERELEASE 0x00000002L
#define VFT_APP 0x00000001L
#define VFT_DLL 0x00000002L

// subBlock: "\" (the fixed information), "\VarFileInfo\Translation" (pairs of
// 16-bit language and code page), "\StringFileInfo\040904B0\FileVersion" (a text;
// *length counts its characters with the terminator). Keys compare ignoring case.
BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, PUINT length);
