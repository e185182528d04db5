/*
 * Forks a child for each exit code and lets it call ExitProcess, while the parent reads through
 * waitpid the status that arrives.
 */
#include "platform/win32/process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(Process, ExitProcessStatusIsTheLowByte) {
  for (UINT code : {0u, 3u, UINT(-1)}) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ExitProcess(code);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), int(code & 0xFF));  // -1 is 255
  }
  EXPECT_EQ(GetCurrentProcessId(), DWORD(getpid()));
}

}  // namespace
