// Local memory: the buffers FormatMessageW allocates, freed with LocalFree.
#pragma once

#include "platform/win32/types.h"

#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// Null on success, as on Windows; null is accepted and ignored.
HLOCAL LocalFree(HLOCAL memory);
