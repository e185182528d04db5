// Critical-section wrappers and the multi-threaded model of the object roots.
#pragma once

#include "platform/win32/errors.h"
#include "platform/win32/interlocked.h"
#include "platform/win32/synch.h"

namespace ATL {

// A critical section the owner initialises and deletes itself.
class CComCriticalSection {
 public:
  CComCriticalSection() : m_sec{} {}
  CComCriticalSection(const CComCriticalSection&) = delete;
  CComCriticalSection& operator=(const CComCriticalSection&) = delete;

  HRESULT Init() {
    return InitializeCriticalSectionEx(&m_sec, 0, 0) ? S_OK : HRESULT_FROM_WIN32(GetLastError());
  }
  HRESULT Term() {
    DeleteCriticalSection(&m_sec);
    return S_OK;
  }
  HRESULT Lock() {
    EnterCriticalSection(&m_sec);
    return S_OK;
  }
  HRESULT Unlock() {
    LeaveCriticalSection(&m_sec);
    return S_OK;
  }

  CRITICAL_SECTION m_sec;
};

// Initialised on construction, deleted on destruction.
class CComAutoCriticalSection : public CComCriticalSection {
 public:
  CComAutoCriticalSection() { Init(); }
  ~CComAutoCriticalSection() { Term(); }
};

// Initialised on request; deleted on destruction only when it was initialised.
class CComAutoDeleteCriticalSection : public CComCriticalSection {
 public:
  ~CComAutoDeleteCriticalSection() { Term(); }

  HRESULT Init() {
    HRESULT hr = CComCriticalSection::Init();
    if (SUCCEEDED(hr)) m_bInitialized = true;
    return hr;
  }
  HRESULT Term() {
    if (!m_bInitialized) return S_OK;
    m_bInitialized = false;
    return CComCriticalSection::Term();
  }
  bool IsInitialized() const { return m_bInitialized; }

 private:
  bool m_bInitialized = false;
};

// Reference counts change by interlocked operations; locks are critical sections.
class CComMultiThreadModel {
 public:
  static ULONG Increment(LONG* p) { return ULONG(InterlockedIncrement(p)); }
  static ULONG Decrement(LONG* p) { return ULONG(InterlockedDecrement(p)); }
  using AutoCriticalSection = CComAutoCriticalSection;
  using AutoDeleteCriticalSection = CComAutoDeleteCriticalSection;
  using CriticalSection = CComCriticalSection;
};

}  // namespace ATL
