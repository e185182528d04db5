// The module object and its lock count: every live COM object of a module holds
// one lock, so the module can tell whether it may unload.
#pragma once

#include "platform/win32/interlocked.h"

namespace ATL {

class CAtlModule;

// The module object of the library this header is compiled into (each shared
// library built with hidden visibility has its own); null until one exists.
inline CAtlModule* g_pAtlModule = nullptr;

class CAtlModule {
 public:
  CAtlModule() {
    if (!g_pAtlModule) g_pAtlModule = this;
  }
  virtual ~CAtlModule() {
    if (g_pAtlModule == this) g_pAtlModule = nullptr;
  }
  CAtlModule(const CAtlModule&) = delete;
  CAtlModule& operator=(const CAtlModule&) = delete;

  // Both return the new count.
  virtual LONG Lock() { return InterlockedIncrement(&m_nLockCnt); }
  virtual LONG Unlock() { return InterlockedDecrement(&m_nLockCnt); }
  LONG GetLockCount() const { return __atomic_load_n(&m_nLockCnt, __ATOMIC_SEQ_CST); }

 protected:
  LONG m_nLockCnt = 0;
};

// Module lock helpers for objects that may be made before or without a module object.
inline void AtlModuleLock() {
  if (g_pAtlModule) g_pAtlModule->Lock();
}
inline void AtlModuleUnlock() {
  if (g_pAtlModule) g_pAtlModule->Unlock();
}

}  // namespace ATL
