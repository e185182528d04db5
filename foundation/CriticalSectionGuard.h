// Holds a critical section entered for a scope; leaves it once.
#pragma once

#include "platform/win32/synch.h"

class CriticalSectionGuard {
 public:
  // Enters `cs` (initialised by the caller).
  explicit CriticalSectionGuard(CRITICAL_SECTION* cs) : m_cs(cs) { EnterCriticalSection(m_cs); }
  CriticalSectionGuard(const CriticalSectionGuard&) = delete;
  CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;
  ~CriticalSectionGuard() { Leave(); }

  // Leaves the section and forgets it; later calls do nothing.
  void Leave() {
    if (m_cs) LeaveCriticalSection(m_cs);
    m_cs = nullptr;
  }

 private:
  CRITICAL_SECTION* m_cs;
};
