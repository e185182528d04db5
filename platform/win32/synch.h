// Critical sections: recursive locks owned by a thread, as on Windows. A thread
// may enter a section it already owns; it leaves it as often as it entered.
#pragma once

#include "platform/win32/types.h"

#define CRITICAL_SECTION_NO_DEBUG_INFO 0x01000000u

struct CRITICAL_SECTION {
  void* Lock;             // the underlying lock, made by the initialising call
  LONG RecursionCount;    // entries of the owning thread
  ULONG_PTR OwningThread; // 0 when free
  ULONG_PTR SpinCount;    // tries before blocking
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
using PCRITICAL_SECTION = CRITICAL_SECTION*;

// Each initialised section must be deleted once, when no thread owns it.
void InitializeCriticalSection(LPCRITICAL_SECTION cs);
BOOL InitializeCriticalSectionEx(LPCRITICAL_SECTION cs, DWORD spinCount, DWORD flags);
// The high bit of spinCount (pre-allocation on old systems) is ignored.
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD spinCount);
DWORD SetCriticalSectionSpinCount(LPCRITICAL_SECTION cs, DWORD spinCount);
void EnterCriticalSection(LPCRITICAL_SECTION cs);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs);
void LeaveCriticalSection(LPCRITICAL_SECTION cs);
void DeleteCriticalSection(LPCRITICAL_SECTION cs);
