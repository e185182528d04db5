// The module library as the host loads it: through the stand-in LoadLibraryW,
// which runs its entry, then its exported registration.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/win32/module.h"
#include "platform/win32/unknwn.h"

namespace oxhost {

// A failed step of loading or registering; what() says which, naming the library.
class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ModuleLibrary {
 public:
  // The default library: "Oxavent.dll" beside the running program (the loader
  // finds "libOxavent.so" there).
  static std::filesystem::path DefaultPath();

  // Loads the library; throws ModuleError when it cannot be loaded.
  explicit ModuleLibrary(const std::filesystem::path& path);
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;
  // Frees the library.
  ~ModuleLibrary();

  const std::filesystem::path& Path() const { return path_; }
  HMODULE Handle() const { return module_; }

  // Calls the library's DllRegisterClassObjects with the host (borrowed).
  // Throws ModuleError when the library has no such export or the
  // registration answers a failure.
  void RegisterClassObjects(IUnknown* host);

 private:
  std::filesystem::path path_;
  HMODULE module_ = nullptr;
};

}  // namespace oxhost
