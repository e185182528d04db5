// Module loading over dlopen/dlsym. A module handle is the address at which the
// binary is mapped, so the handle of the binary that holds some code is found from
// any of its addresses (ModuleFromAddress). The null handle means the running
// executable.
//
// LoadLibraryW runs the library's DllMain (if it exports one) with
// DLL_PROCESS_ATTACH on its first load and DLL_PROCESS_DETACH when the last
// FreeLibrary unloads it (or at process exit, reserved non-null, if it is still
// loaded; a FreeLibrary after that does not detach it again). Names are
// resolved in this order:
//  1. a built-in stand-in module registered under the file name ("shcore.dll"),
//     compared ignoring case;
//  2. a mapped Windows name (the framework library "Nux.dll" is the stand-in
//     framework's "libnux.so" in the same folder, or in the executable's folder
//     when no folder is given; a test hook can point it elsewhere);
//  3. the path as given ('\' counts as '/'), then "lib<name>.so" beside it for a
//     name ending in ".dll".
#pragma once

#include <string>
#include <vector>

#include "platform/win32/types.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008
#define LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR 0x00000100
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#define LOAD_LIBRARY_SEARCH_DEFAULT_DIRS 0x00001000

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004

#define ERROR_DLL_INIT_FAILED 1114L

// A function type that casts to any other without a warning.
using FARPROC = void (*)();
using PFN_DLLMAIN = BOOL (*)(HINSTANCE instance, DWORD reason, LPVOID reserved);

HMODULE LoadLibraryW(LPCWSTR fileName);
HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE reserved, DWORD flags);
BOOL FreeLibrary(HMODULE module);
// By name, or by ordinal (MAKEINTRESOURCEA(n)); only built-in modules have ordinals.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
HMODULE GetModuleHandleW(LPCWSTR moduleName);
BOOL GetModuleHandleExW(DWORD flags, LPCWSTR moduleName, HMODULE* module);
// Full path of the module; null is the running executable. A buffer too small
// receives size - 1 characters and a terminator; the result is then size and the
// last error ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
BOOL DisableThreadLibraryCalls(HMODULE module);

#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))

namespace win32 {

// One export of a built-in module; ordinal 0 means none.
struct BuiltinExport {
  const char* name;
  WORD ordinal;
  FARPROC proc;
};

// Registers (or extends) a built-in stand-in module under its file name.
void RegisterBuiltinModule(const wchar_t* fileName, const std::vector<BuiltinExport>& exports);

template <class F>
FARPROC AsFarProc(F* f) {
  return reinterpret_cast<FARPROC>(f);
}

// The module that holds the given code or data address (null when none does).
HMODULE ModuleFromAddress(const void* address);

}  // namespace win32
