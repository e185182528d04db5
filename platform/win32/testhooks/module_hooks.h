// Test hooks of the module loader; never called by module code.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/module.h"

namespace win32::testhooks {

struct LoaderEvent {
  enum Kind { Load, LoadFailed, Free, Unload } kind;
  std::wstring name;  // as asked for (Load, LoadFailed) or the loaded path (Free, Unload)
  HMODULE module;
};

// Where the framework library's Windows name leads (empty: the default, beside
// the named folder or the executable).
void SetFrameworkLibraryPath(const std::wstring& path);
// A built-in module made unavailable fails to load, as if the system lacked it.
void SetBuiltinModuleAvailable(const wchar_t* fileName, bool available);
std::vector<LoaderEvent> LoaderEvents();
// Clears the events and the settings above; loaded modules stay loaded.
void ResetLoader();

}  // namespace win32::testhooks
