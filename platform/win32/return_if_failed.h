// Passing a failed HRESULT up: OX_RETURN_IF_FAILED(expr) evaluates expr once
// (it must be an HRESULT: a bool, a count or a DWORD does not compile) and,
// when it failed, tells the failure observer where, then returns it from the
// enclosing function. A success, S_FALSE included, goes on.
//
//   OX_RETURN_IF_FAILED(stream->ReadInt(&version));
#pragma once

#include "platform/win32/errors.h"

namespace win32 {

// Where a failure was passed up.
struct FailureSite {
  HRESULT hr;
  const char* file;
  int line;
  const char* expression;  // the argument as written
};

// Called for every failure passed up, on the failing thread; null for none
// (the default). Answers the observer it replaces.
using FailureObserver = void (*)(const FailureSite& site);
FailureObserver SetFailureObserver(FailureObserver observer) noexcept;

// Hands the site to the observer, if there is one.
void ReportFailure(const FailureSite& site) noexcept;

namespace detail {
inline HRESULT CheckResult(HRESULT hr, const char* file, int line, const char* expression) noexcept {
  if (FAILED(hr)) ReportFailure(FailureSite{hr, file, line, expression});
  return hr;
}
// Anything but an HRESULT is refused.
template <class T>
HRESULT CheckResult(T, const char*, int, const char*) = delete;
}  // namespace detail

}  // namespace win32

#define OX_RETURN_IF_FAILED(expr)                                                                 \
  do {                                                                                            \
    const HRESULT ox_hr_ = ::win32::detail::CheckResult((expr), __FILE__, __LINE__, #expr);       \
    if (FAILED(ox_hr_)) return ox_hr_;                                                            \
  } while (false)
