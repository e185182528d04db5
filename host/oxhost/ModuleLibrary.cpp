/*
 * Loads the module library, calls its registration export and unloads it at the end. A constructed
 * object holds a loaded module, because the constructor throws otherwise, so registration can look
 * up its export without checking the handle. The destructor runs two release hooks of the
 * framework before it frees the library.
 */
#include "host/oxhost/ModuleLibrary.h"

#include <cstdio>

#include "platform/win32/errors.h"

namespace oxhost {

namespace {

using RegisterFunction = HRESULT (*)(IUnknown* host);

std::string Hex(HRESULT hr) {
  // The cast shows a failure code, negative as a signed number, as its bit pattern: E_FAIL gives
  // 0x80004005, ten characters and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", unsigned(hr));
  return text;
}

}  // namespace

std::filesystem::path ModuleLibrary::DefaultPath() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read the folder is empty, and the result is the bare relative name.
  return (ec ? std::filesystem::path() : self.parent_path()) / "Oxavent.dll";
}

ModuleLibrary::ModuleLibrary(const std::filesystem::path& path) : path_(path) {
  module_ = LoadLibraryW(path.wstring().c_str());
  if (!module_) {
    const DWORD error = GetLastError();
    throw ModuleError(path.string() + ": cannot load the module library" +
                      (error ? " (error " + std::to_string(error) + ")" : std::string()));
  }
}

ModuleLibrary::~ModuleLibrary() {
  if (!module_) return;
  // Host shutdown order: the framework gives up the extension's objects before
  // the extension unloads (its static destructors free the framework library).
  if (HMODULE framework = GetModuleHandleW(L"Nux.dll")) {
    using ReleaseFunction = void (*)();
    // A hook the framework does not export is skipped.
    for (const char* name : {"NuxReleaseRegisteredTests", "NuxReleaseExtensions"})
      if (auto release = reinterpret_cast<ReleaseFunction>(GetProcAddress(framework, name))) release();
  }
  FreeLibrary(module_);
}

void ModuleLibrary::RegisterClassObjects(IUnknown* host) {
  const auto proc = reinterpret_cast<RegisterFunction>(GetProcAddress(module_, "DllRegisterClassObjects"));
  if (!proc) throw ModuleError(path_.string() + ": module has no DllRegisterClassObjects");
  const HRESULT hr = proc(host);
  if (FAILED(hr)) throw ModuleError(path_.string() + ": the module's registration failed (" + Hex(hr) + ")");
}

}  // namespace oxhost
