// The rule at every entry the host calls: no exception crosses it. Operations
// that answer an HRESULT answer a failure; those that answer a flag answer 0.
#pragma once

#include <exception>
#include <new>

#include "foundation/XWYK.h"
#include "platform/win32/errors.h"

namespace WYKCOM {

// The HRESULT that stands for the exception being handled.
inline HRESULT HResultFromCurrentException() noexcept {
  try {
    throw;
  } catch (const XWYK& e) {
    return FAILED(e.GetHResult()) ? e.GetHResult() : E_FAIL;
  } catch (const XHResult& e) {
    return FAILED(e.GetHResult()) ? e.GetHResult() : E_FAIL;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

// Runs f (returning an HRESULT or something convertible); an exception becomes
// its HRESULT.
template <class F>
HRESULT GuardHResult(F&& f) noexcept {
  try {
    return HRESULT(f());
  } catch (...) {
    return HResultFromCurrentException();
  }
}

// Runs f (returning a handled flag); an exception means not handled.
template <class F>
LONG GuardFlag(F&& f) noexcept {
  try {
    return LONG(f());
  } catch (...) {
    return 0;
  }
}

}  // namespace WYKCOM
