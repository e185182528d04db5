// The module as the host program uses it when nothing has loaded the framework
// yet: the module loads the framework itself at load, registers with it, and
// at unload its statics free the framework, which lets go of every class
// object on the way. Run in a fresh process, so that no framework is there.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "host/services/host_application.h"
#include "platform/win32/module.h"
#include "tests/module/LoadedModule.h"
#include "tests/support/child_process.h"

namespace {

bool Mapped(const char* path) {
  void* h = dlopen(path, RTLD_LAZY | RTLD_NOLOAD);
  if (h) dlclose(h);
  return h != nullptr;
}

TEST(ModuleOnItsOwn, Child) {
  if (!oxtest::IsChild("own-framework")) GTEST_SKIP() << "runs only as a child process";
  host::HostApplication host;
  host.Register();
  HMODULE module = LoadLibraryW(modtest::Wide(OX_MODULE_LIBRARY).c_str());
  if (!module) std::exit(10);
  HMODULE nux = GetModuleHandleW(L"Nux.dll");
  wchar_t nuxPath[1024] = {};
  GetModuleFileNameW(nux, nuxPath, 1024);
  std::string nuxFile;
  for (const wchar_t* c = nuxPath; *c; ++c) nuxFile += char(*c);
  if (!nux || !Mapped(nuxFile.c_str())) std::exit(11);  // loaded by the module's statics
  auto reg = reinterpret_cast<HRESULT (*)(IUnknown*)>(GetProcAddress(module, "DllRegisterClassObjects"));
  if (!reg || reg(nullptr) != S_OK) std::exit(12);
  auto tests = reinterpret_cast<int (*)()>(GetProcAddress(nux, "NuxRegisteredTestCount"));
  auto messages = reinterpret_cast<int (*)()>(GetProcAddress(nux, "NuxRegisteredMessageClassCount"));
  if (!tests || tests() != 1 || !messages || messages() != 12) std::exit(13);
  FreeLibrary(module);
  if (Mapped(OX_MODULE_LIBRARY)) std::exit(14);
  if (Mapped(nuxFile.c_str())) std::exit(15);
  host.Revoke();
  std::exit(0);
}

TEST(ModuleOnItsOwn, LoadsTheFrameworkAndUnloadsWithIt) {
  oxtest::ChildResult r = oxtest::RunInFreshProcess("ModuleOnItsOwn.Child", "own-framework");
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
