/*
 * Builds critical sections on a heap-allocated std::recursive_mutex held in the Lock field.
 * Entering takes the mutex first and then records the thread and raises RecursionCount, so both
 * are written only by the holder. Leaving reads OwningThread before it knows whether the caller
 * holds the mutex, which is why entering and leaving access that field atomically. A section must
 * be initialised before it is entered, and again after deletion.
 */
#include "platform/win32/synch.h"

#include <atomic>
#include <mutex>
#include <new>

#include "platform/win32/errors.h"

namespace {

// A per-thread number that is never 0 (0 marks a free section).
ULONG_PTR ThisThread() {
  static std::atomic<ULONG_PTR> next{1};
  // Drawn on a thread's first call and kept for its lifetime.
  thread_local ULONG_PTR id = next.fetch_add(1);
  return id;
}

std::recursive_mutex* LockOf(LPCRITICAL_SECTION cs) { return static_cast<std::recursive_mutex*>(cs->Lock); }

constexpr DWORD kSpinMask = 0x00FFFFFFu;

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION cs) { InitializeCriticalSectionEx(cs, 0, 0); }

BOOL InitializeCriticalSectionEx(LPCRITICAL_SECTION cs, DWORD spinCount, DWORD /*flags*/) {
  if (!cs) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  cs->Lock = new (std::nothrow) std::recursive_mutex;
  if (!cs->Lock) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  cs->RecursionCount = 0;
  cs->OwningThread = 0;
  cs->SpinCount = spinCount & kSpinMask;
  return TRUE;
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD spinCount) {
  return InitializeCriticalSectionEx(cs, spinCount, 0);
}

DWORD SetCriticalSectionSpinCount(LPCRITICAL_SECTION cs, DWORD spinCount) {
  DWORD old = DWORD(cs->SpinCount);
  cs->SpinCount = spinCount & kSpinMask;
  return old;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs) {
  std::recursive_mutex* lock = LockOf(cs);
  bool entered = false;
  // A SpinCount of 0 skips the tries and goes straight to the blocking lock.
  for (ULONG_PTR i = 0; i < cs->SpinCount && !entered; ++i) entered = lock->try_lock();
  if (!entered) lock->lock();
  __atomic_store_n(&cs->OwningThread, ThisThread(), __ATOMIC_RELAXED);
  ++cs->RecursionCount;
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
  if (!LockOf(cs)->try_lock()) return FALSE;
  __atomic_store_n(&cs->OwningThread, ThisThread(), __ATOMIC_RELAXED);
  ++cs->RecursionCount;
  return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION cs) {
  // Leaving a section this thread does not own is a caller's error; ignore it
  // rather than corrupt the owner's state.
  if (__atomic_load_n(&cs->OwningThread, __ATOMIC_RELAXED) != ThisThread() || cs->RecursionCount <= 0) return;
  // Cleared before the unlock, since the next thread may write these fields as soon as the mutex
  // is free. After three entries only the third leave clears the owner.
  if (--cs->RecursionCount == 0) __atomic_store_n(&cs->OwningThread, ULONG_PTR(0), __ATOMIC_RELAXED);
  LockOf(cs)->unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
  delete LockOf(cs);
  cs->Lock = nullptr;
  cs->RecursionCount = 0;
  cs->OwningThread = 0;
}
