// A small loadable library for the loader's tests: it has a DllMain and
// resources but no DllGetClassObject, so it also stands for a framework library
// that lacks its entry.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "platform/win32/module.h"
#include "platform/win32/process.h"

#define OX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// A function-local static in an inline function: a "unique" symbol unless the
// library is built without them, which would keep it loaded after FreeLibrary.
template <class T>
int& Loads() {
  static int count = 0;
  return count;
}

// Ends the process while the library is being loaded, as a fatal start-up
// failure does, when the test asks for it.
const bool g_exitWhileLoading = [] {
  if (std::getenv("OXTESTLIB_EXIT_WHILE_LOADING")) ExitProcess(UINT(-1));
  return false;
}();

int g_attach = 0;
int g_detach = 0;
HINSTANCE g_instance = nullptr;
}  // namespace

OX_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    ++g_attach;
    ++Loads<void>();
    g_instance = instance;
  } else if (reason == DLL_PROCESS_DETACH) {
    ++g_detach;
    // Tests read how the library was detached after it is gone: from the
    // environment, or (from a child process) from the descriptor they name.
    const char* how = reserved ? "exit" : "free";
    setenv("OXTESTLIB_DETACHED", how, 1);
    if (const char* fd = std::getenv("OXTESTLIB_REPORT_FD")) {
      char line[32];
      int n = std::snprintf(line, sizeof line, "detach %s\n", how);
      if (write(std::atoi(fd), line, size_t(n)) < 0) return TRUE;
    }
  }
  return TRUE;
}

OX_EXPORT int TestLibAttachCount() { return g_attach; }
OX_EXPORT int TestLibDetachCount() { return g_detach; }
OX_EXPORT HINSTANCE TestLibInstance() { return g_instance; }
OX_EXPORT HINSTANCE TestLibOwnModule() { return win32::ModuleFromAddress(&g_attach); }
