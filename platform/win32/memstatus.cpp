/*
 * Answers memory queries from sysconf's page counts. The page file figures repeat the physical
 * ones.
 */
#include "platform/win32/memstatus.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status) {
  // The caller must set dwLength first; on failure nothing is written.
  if (!status || status->dwLength != sizeof(MEMORYSTATUSEX)) return FALSE;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long available = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || available < 0 || pageSize <= 0) return FALSE;
  const ULONGLONG total = ULONGLONG(pages) * ULONGLONG(pageSize);
  const ULONGLONG free = ULONGLONG(available) * ULONGLONG(pageSize);
  // With 16 GiB in total and 4 free, 100 - 25 gives a load of 75.
  status->dwMemoryLoad = total ? DWORD(100 - free * 100 / total) : 0;
  status->ullTotalPhys = total;
  status->ullAvailPhys = free;
  status->ullTotalPageFile = total;
  status->ullAvailPageFile = free;
  // A 64-bit process's address space: 128 TiB, all of it free but what is in use.
  status->ullTotalVirtual = 1ULL << 47;
  status->ullAvailVirtual = status->ullTotalVirtual - std::min(status->ullTotalVirtual, total - free);
  status->ullAvailExtendedVirtual = 0;
  return TRUE;
}

// Windows' pseudo handle, -1, which needs no closing.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

// Accepts only that handle and ignores the sizes.
BOOL SetProcessWorkingSetSize(HANDLE process, SIZE_T, SIZE_T) { return process == GetCurrentProcess() ? TRUE : FALSE; }
