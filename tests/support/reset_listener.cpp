// Linked into every test program: after each test, the stand-ins go back to their
// start state, so no test sees what another one left behind.
#include <gtest/gtest.h>

#include "platform/win32/testhooks/reset.h"

namespace {
class ResetListener : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { win32::testhooks::ResetAll(); }
};

const bool g_installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
  return true;
}();
}  // namespace
