/*
 * Keeps a self-test list and runs one entry at a time by index. CollectTests fills three parallel
 * vectors through the subclass's AddTests, RunTest stores the outcome in m_passed and m_message,
 * and GetResult hands it out afterwards. The index is checked against m_tests alone, so the three
 * vectors must keep equal lengths.
 */
#include "framework/UnitTestBase.h"

#include "foundation/XWYK.h"

namespace {

// A new string with one reference, copied from text.
HRESULT CopyOut(const WYK::String& text, IWYKString** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  try {
    // The local holds the first reference and drops it on return; the AddRef leaves the caller
    // with one.
    WYK::String copy(text.CStr(), text.GetLength());
    *out = copy.Rep();
    (*out)->AddRef();
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace

UnitTestBase::~UnitTestBase() = default;

void UnitTestBase::AddTest(boost::function<void()> test, const WYK::String& name, double timeoutSeconds) {
  m_tests.push_back(std::move(test));
  m_names.push_back(name);
  m_timeouts.push_back(timeoutSeconds);
}

HRESULT UnitTestBase::GetTestCount(int* count) {
  if (!count) return E_FAIL;
  *count = int(m_tests.size());
  return S_OK;
}

HRESULT UnitTestBase::RunTest(int index) {
  if (!ValidIndex(index)) return E_INVALIDARG;
  m_passed = true;
  m_message = WYK::String();
  // The UnitTestException handler must precede the one for std::exception, its base, or such
  // failures would return E_FAIL.
  try {
    SetUp();
    m_tests[std::size_t(index)]();
    // Skipped when SetUp or the test throws; a throw from TearDown itself also marks the test
    // failed.
    TearDown();
    return S_OK;
  } catch (const UnitTestException& e) {
    m_passed = false;
    m_message = e.GetMessage();
    return S_OK;
  } catch (const XWYK& e) {
    m_passed = false;
    m_message = e.GetMessage();
  } catch (const std::exception& e) {
    m_passed = false;
    m_message = WYK::String(e.what(), 0);
  } catch (...) {
    m_passed = false;
    m_message = L"unknown exception";
  }
  return E_FAIL;
}

HRESULT UnitTestBase::GetTestName(int index, IWYKString** name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  if (!ValidIndex(index)) return E_INVALIDARG;
  *name = m_names[std::size_t(index)].Rep();
  (*name)->AddRef();
  return S_OK;
}

HRESULT UnitTestBase::GetResult(VARIANT_BOOL* passed, IWYKString** message) {
  if (!passed || !message) return E_POINTER;
  *passed = m_passed ? VARIANT_TRUE : VARIANT_FALSE;
  return CopyOut(m_message, message);
}

HRESULT UnitTestBase::CollectTests(LONG reserved1, LONG reserved2, void* reserved3) {
  try {
    m_tests.clear();
    m_names.clear();
    m_timeouts.clear();
    AddTests(reserved1, reserved2, reserved3);
    return S_OK;
  } catch (...) {
    // AddTests may have thrown between the push_backs of AddTest, which would leave the vectors
    // unequal.
    m_tests.clear();
    m_names.clear();
    m_timeouts.clear();
    return E_FAIL;
  }
}

HRESULT UnitTestBase::GetAuthor(IWYKString** author) {
  if (!author) return E_POINTER;
  *author = nullptr;
  try {
    SetAuthor();
  } catch (...) {
    return E_FAIL;
  }
  *author = m_author.Rep();
  (*author)->AddRef();
  return S_OK;
}

// Reports the limit only; RunTest does not enforce it.
HRESULT UnitTestBase::GetTimeout(int index, double* seconds) {
  if (!seconds) return E_POINTER;
  if (!ValidIndex(index)) return E_INVALIDARG;
  *seconds = m_timeouts[std::size_t(index)];
  return S_OK;
}
