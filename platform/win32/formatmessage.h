// FormatMessageW. System texts exist for the error codes the module meets (Win32
// error numbers and HRESULTs); like the system's, each ends in CR LF. An HRESULT
// of facility 7 without a text of its own has the text of its Win32 error number.
// Languages: 0, LANG_NEUTRAL with any sublanguage, and English; others fail with
// ERROR_RESOURCE_LANG_NOT_FOUND. Unknown codes fail with ERROR_MR_MID_NOT_FOUND.
//
// Inserts (unless FORMAT_MESSAGE_IGNORE_INSERTS): %1 to %99, optionally with a
// printf format between '!' (default !s!, a wide text; otherwise flags, width,
// precision and one of d i u x X o; any other format fails the call with
// ERROR_INVALID_PARAMETER); arguments are pointer-sized
// (a DWORD_PTR array with FORMAT_MESSAGE_ARGUMENT_ARRAY, else a va_list*). %0 ends
// the text, %n is CR LF, %t a tab, %r a CR, and %% %. %! %space the character itself.
#pragma once

#include <cstdarg>

#include "platform/win32/types.h"

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF

#define ERROR_MR_MID_NOT_FOUND 317L

// With FORMAT_MESSAGE_ALLOCATE_BUFFER, buffer is really an LPWSTR* that receives a
// LocalAlloc buffer of at least size characters. The result is the length written
// without the terminator, 0 on failure (see GetLastError).
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                     va_list* arguments);
