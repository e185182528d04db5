/*
 * Answers process and thread ids from Linux calls, and ends the process through std::exit.
 */
#include "platform/win32/process.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

DWORD GetCurrentProcessId() { return DWORD(::getpid()); }
DWORD GetCurrentThreadId() { return DWORD(::syscall(SYS_gettid)); }

void ExitProcess(UINT exitCode) {
  std::fflush(nullptr);
  std::exit(int(exitCode & 0xFF));
}
