// A module's self-test as the host's self-test runner drives it: a list of
// named tests with time limits, run one at a time.
#pragma once

#include "platform/host/IWYKString.h"

struct IUnitTest : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetTestCount(int* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE RunTest(int index) = 0;
  // Adds a reference.
  virtual HRESULT STDMETHODCALLTYPE GetTestName(int index, IWYKString** name) = 0;
  // The outcome of the last test run; *message receives a new string with one reference.
  virtual HRESULT STDMETHODCALLTYPE GetResult(VARIANT_BOOL* passed, IWYKString** message) = 0;
  virtual HRESULT STDMETHODCALLTYPE CollectTests(LONG reserved1, LONG reserved2, void* reserved3) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetAuthor(IWYKString** author) = 0;
  // Seconds.
  virtual HRESULT STDMETHODCALLTYPE GetTimeout(int index, double* seconds) = 0;
  virtual ~IUnitTest() = default;
};
OX_DECLARE_IID(IUnitTest, "{E2EE6DD6-5D96-4BF4-B34B-08B817C9998B}");
