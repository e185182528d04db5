// The base of a module's self-test as the host's self-test runner sees it
// (IUnitTest): a list of test functions with names and time limits. A subclass
// adds its tests and its author text; RunTest runs one and keeps the outcome.
//
// Nothing a test throws leaves RunTest: UnitTestException is a failure of the
// test (S_OK), anything else a failure of the run (E_FAIL), each with its text
// as the message.
#pragma once

#include <exception>
#include <vector>

#include <boost/function.hpp>

#include "foundation/SimpleUnknownImp.h"
#include "foundation/WYKString.h"
#include "platform/host/IUnitTest.h"

// What a test throws to report a failure.
class UnitTestException : public std::exception {
 public:
  explicit UnitTestException(const WYK::String& message) : m_message(message) {}
  const char* what() const noexcept override { return "UnitTestException"; }
  const WYK::String& GetMessage() const { return m_message; }

 private:
  WYK::String m_message;
};

class UnitTestBase : public SimpleUnknownImp1<IUnitTest> {
 public:
  ~UnitTestBase() override;

  // E_FAIL for a null pointer.
  HRESULT STDMETHODCALLTYPE GetTestCount(int* count) override;
  // E_INVALIDARG for an index out of range (the outcome is left as it was).
  HRESULT STDMETHODCALLTYPE RunTest(int index) override;
  HRESULT STDMETHODCALLTYPE GetTestName(int index, IWYKString** name) override;
  HRESULT STDMETHODCALLTYPE GetResult(VARIANT_BOOL* passed, IWYKString** message) override;
  // Collects afresh: a second call replaces the list.
  HRESULT STDMETHODCALLTYPE CollectTests(LONG reserved1, LONG reserved2, void* reserved3) override;
  HRESULT STDMETHODCALLTYPE GetAuthor(IWYKString** author) override;
  HRESULT STDMETHODCALLTYPE GetTimeout(int index, double* seconds) override;

 protected:
  UnitTestBase() = default;

  // Appends the subclass's tests (AddTest).
  virtual void AddTests(LONG reserved1, LONG reserved2, void* reserved3) = 0;
  virtual void SetAuthor() = 0;
  virtual void SetUp() {}
  // After each test that returned normally.
  virtual void TearDown() {}

  void AddTest(boost::function<void()> test, const WYK::String& name, double timeoutSeconds);

  std::vector<boost::function<void()>> m_tests;
  std::vector<WYK::String> m_names;
  std::vector<double> m_timeouts;
  bool m_passed = true;
  WYK::String m_message;
  WYK::String m_author;

 private:
  bool ValidIndex(int index) const { return index >= 0 && std::size_t(index) < m_tests.size(); }
};
