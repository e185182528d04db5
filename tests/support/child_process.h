// Running part of a test in a child process, for scenarios whose process-wide
// state cannot be reset (one-time flags, caches, a library loaded for good).
//
//   auto r = oxtest::RunInFreshProcess("FrameworkLoading.Child", "absent");
//   EXPECT_EQ(r.status, 255);
//
// with a test that runs only as that child:
//
//   TEST(FrameworkLoading, Child) {
//     if (!oxtest::IsChild("absent")) GTEST_SKIP();
//     ...; write what the stand-ins recorded to stdout
//   }
#pragma once

#include <functional>
#include <string>

namespace oxtest {

struct ChildResult {
  bool exited = false;  // false: killed by a signal
  int status = -1;      // exit status when exited, else the signal
  std::string out;      // what the child wrote to stdout
  std::string err;      // and to stderr
};

// Forks; the child runs body and exits with its result (or with what body
// passes to exit). The child shares the parent's state as it was at the fork.
ChildResult RunForked(const std::function<int()>& body);

// Runs this test program again with only the named test, its environment
// saying which scenario it is; the child starts from a fresh process.
ChildResult RunInFreshProcess(const std::string& testName, const std::string& scenario);

// In the child of RunInFreshProcess: whether it runs this scenario.
bool IsChild(const std::string& scenario);

}  // namespace oxtest
