// The running process and thread.
#pragma once

#include "platform/win32/types.h"

DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();
// Ends the process with the code's low 8 bits as its status (-1 gives 255); the
// libraries still loaded are detached and the static destructors run, as on exit.
[[noreturn]] void ExitProcess(UINT exitCode);
