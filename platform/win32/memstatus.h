// Memory status and the working set. The process runs on a machine with room
// to spare: the status reports what the system says, the trim does nothing.
#pragma once

#include "platform/win32/types.h"

struct MEMORYSTATUSEX {
  DWORD dwLength;  // must be sizeof(MEMORYSTATUSEX)
  DWORD dwMemoryLoad;
  ULONGLONG ullTotalPhys;
  ULONGLONG ullAvailPhys;
  ULONGLONG ullTotalPageFile;
  ULONGLONG ullAvailPageFile;
  ULONGLONG ullTotalVirtual;
  ULONGLONG ullAvailVirtual;
  ULONGLONG ullAvailExtendedVirtual;
};

// FALSE for a null pointer or a wrong dwLength.
BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status);
HANDLE GetCurrentProcess();
// TRUE for the current process; (SIZE_T)-1 twice asks for a trim.
BOOL SetProcessWorkingSetSize(HANDLE process, SIZE_T minimum, SIZE_T maximum);
