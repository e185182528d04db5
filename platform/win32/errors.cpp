/*
 * Keeps the last error code per thread, so one thread's failure never overwrites another's, and
 * hands failure sites to a single process-wide observer that is swapped and read atomically;
 * without one, reports are dropped.
 */
#include "platform/win32/errors.h"

#include <atomic>

#include "platform/win32/return_if_failed.h"

namespace {
thread_local DWORD t_lastError = 0;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

namespace win32 {

namespace {
// The observer of OX_RETURN_IF_FAILED.
std::atomic<FailureObserver> g_failureObserver{nullptr};
}  // namespace

FailureObserver SetFailureObserver(FailureObserver observer) noexcept { return g_failureObserver.exchange(observer); }

void ReportFailure(const FailureSite& site) noexcept {
  if (FailureObserver observer = g_failureObserver.load()) observer(site);
}

}  // namespace win32
