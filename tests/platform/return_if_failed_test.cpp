/*
 * Runs functions that use OX_RETURN_IF_FAILED and checks what they return and what the failure
 * observer is told. Step hands back a chosen HRESULT and counts its calls, and Record appends each
 * reported failure to g_sites. Both are globals, and the observer stays installed between tests,
 * so the fixture clears them and installs Record anew before each test.
 */
#include "platform/win32/return_if_failed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<win32::FailureSite> g_sites;
void Record(const win32::FailureSite& site) { g_sites.push_back(site); }

int g_calls = 0;
HRESULT Step(HRESULT hr) {
  ++g_calls;
  return hr;
}

// Runs Step(first), then Step(second); answers S_OK when both went on.
HRESULT TwoSteps(HRESULT first, HRESULT second) {
  OX_RETURN_IF_FAILED(Step(first));
  OX_RETURN_IF_FAILED(Step(second));
  return S_OK;
}

// The helper takes an HRESULT and nothing else.
template <class T>
concept Checkable = requires(T v) { win32::detail::CheckResult(v, "", 0, ""); };
// bool and DWORD would convert to HRESULT implicitly, so a plain function parameter would accept
// them; the helper has to refuse them.
static_assert(Checkable<HRESULT>);
static_assert(!Checkable<bool>);
static_assert(!Checkable<DWORD>);
static_assert(!Checkable<void*>);

class ReturnIfFailed : public ::testing::Test {
 protected:
  void SetUp() override {
    g_sites.clear();
    g_calls = 0;
    win32::SetFailureObserver(Record);
  }
};

TEST_F(ReturnIfFailed, PassesSuccessOnAndReturnsTheFirstFailure) {
  struct Case {
    HRESULT first, second, answer;
    int calls;
  };
  // S_FALSE is a success code: the second step still runs, and the answer is the final S_OK, not
  // S_FALSE.
  for (const Case& c : {Case{S_OK, S_OK, S_OK, 2}, Case{S_FALSE, S_OK, S_OK, 2}, Case{E_FAIL, S_OK, E_FAIL, 1},
                        Case{S_OK, E_OUTOFMEMORY, E_OUTOFMEMORY, 2}}) {
    g_calls = 0;
    EXPECT_EQ(TwoSteps(c.first, c.second), c.answer);
    EXPECT_EQ(g_calls, c.calls);  // each argument evaluated once, nothing after a failure
  }
}

TEST_F(ReturnIfFailed, TellsTheObserverWhereItFailed) {
  // The lambda must stay on the line directly below, because its line number is compared.
  const int line = __LINE__ + 1;
  auto failing = []() -> HRESULT { OX_RETURN_IF_FAILED(Step(E_INVALIDARG)); return S_OK; };
  EXPECT_EQ(failing(), E_INVALIDARG);
  ASSERT_EQ(g_sites.size(), 1u);
  EXPECT_EQ(g_sites[0].hr, E_INVALIDARG);
  EXPECT_EQ(g_sites[0].line, line);
  EXPECT_NE(std::strstr(g_sites[0].file, "return_if_failed_test.cpp"), nullptr);
  EXPECT_STREQ(g_sites[0].expression, "Step(E_INVALIDARG)");

  EXPECT_EQ(TwoSteps(S_OK, S_FALSE), S_OK);
  EXPECT_EQ(g_sites.size(), 1u);  // successes are not reported
}

TEST_F(ReturnIfFailed, WithoutAnObserverOnlyReturns) {
  // Setting an observer returns the one it replaces.
  EXPECT_EQ(win32::SetFailureObserver(nullptr), &Record);
  EXPECT_EQ(TwoSteps(E_FAIL, S_OK), E_FAIL);
  EXPECT_TRUE(g_sites.empty());
}

}  // namespace
