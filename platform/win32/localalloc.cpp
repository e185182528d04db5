/*
 * Backs local memory with the C heap; a handle is the block's address.
 */
#include "platform/win32/localalloc.h"

#include <cstdlib>
#include <cstring>

#include "platform/win32/errors.h"

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  // Zero bytes become one: malloc(0) may return null, which would count as failure below.
  void* p = (flags & LMEM_ZEROINIT) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
  if (!p) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return p;
}

HLOCAL LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}
