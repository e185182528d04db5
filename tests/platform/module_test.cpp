/*
 * Exercises loading, lookup and unloading of modules through the Windows calls, with shared
 * libraries, built-in function tables and the running executable behind the handles. Most tests
 * load a small helper library from the executable's folder, which counts its attaches and reports
 * its detach through an environment variable or a pipe. Loader state and environment belong to the
 * whole process, so the fixture resets the loader around each test, and the tests that end a
 * process do so in a forked child.
 */
#include "platform/win32/module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/win32/detail/utf8.h"
#include "platform/win32/errors.h"
#include "platform/win32/resources.h"
#include "platform/win32/testhooks/module_hooks.h"
#include "tests/support/child_process.h"

namespace {

// Cuts the executable's path at its last slash, so the helper library is found wherever the tests
// are started from. The result has no trailing slash.
std::wstring ExeFolder() {
  wchar_t buf[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  std::wstring p(buf, n);
  return p.substr(0, p.rfind(L'/'));
}
std::wstring TestLib() { return ExeFolder() + L"/liboxtestlib.so"; }

// F is a plain function type such as int(), and the result is a pointer to it. The cast checks
// nothing, so F must match the exported function; a missing export gives null.
template <class F>
F* Proc(HMODULE m, const char* name) {
  return reinterpret_cast<F*>(GetProcAddress(m, name));
}

class Loader : public ::testing::Test {
 protected:
  void SetUp() override {
    win32::testhooks::ResetLoader();
    // The helper library leaves this variable set after a detach, so a value from an earlier test
    // would look like a detach in this one.
    unsetenv("OXTESTLIB_DETACHED");
  }
  void TearDown() override { win32::testhooks::ResetLoader(); }
};

TEST_F(Loader, LoadRunsDllMainOnceAndFreeUnloads) {
  HMODULE m = LoadLibraryW(TestLib().c_str());
  ASSERT_NE(m, nullptr);
  auto attach = Proc<int()>(m, "TestLibAttachCount");
  auto instance = Proc<HINSTANCE()>(m, "TestLibInstance");
  auto own = Proc<HINSTANCE()>(m, "TestLibOwnModule");
  ASSERT_TRUE(attach && instance && own);
  EXPECT_EQ(attach(), 1);
  EXPECT_EQ(instance(), m);  // DllMain receives the handle LoadLibraryW returns
  EXPECT_EQ(own(), m);       // and it is the module that holds the library's code

  // A second load returns the same handle and adds a reference without running DllMain again, so
  // the attach count stays 1.
  EXPECT_EQ(LoadLibraryW(TestLib().c_str()), m);
  EXPECT_EQ(attach(), 1);
  EXPECT_EQ(GetModuleHandleW(L"liboxtestlib.so"), m);
  wchar_t path[MAX_PATH];
  EXPECT_EQ(GetModuleFileNameW(m, path, MAX_PATH), TestLib().size());
  EXPECT_EQ(path, TestLib());

  wchar_t text[64];
  EXPECT_EQ(LoadStringW(m, 7, text, 64), 24);  // its own resources, under its own handle
  EXPECT_STREQ(text, L"text of the test library");
  // Id 7 belongs to the helper library; asking the executable for it finds nothing, so the two
  // string tables are kept apart.
  EXPECT_EQ(LoadStringW(nullptr, 7, text, 64), 0);

  // Two loads need two frees. The first only lowers the count, which the still unset variable
  // shows; the second runs the detach and unmaps the library.
  EXPECT_TRUE(FreeLibrary(m));
  EXPECT_EQ(std::getenv("OXTESTLIB_DETACHED"), nullptr);
  EXPECT_TRUE(FreeLibrary(m));
  ASSERT_NE(std::getenv("OXTESTLIB_DETACHED"), nullptr);
  EXPECT_STREQ(std::getenv("OXTESTLIB_DETACHED"), "free");
  EXPECT_EQ(GetModuleHandleW(L"liboxtestlib.so"), nullptr);
  // RTLD_NOLOAD returns a handle only if the library is already in memory, so null proves the
  // unmapping without loading it again.
  EXPECT_EQ(dlopen(win32::detail::ToUtf8(TestLib()).c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);  // really unmapped
  EXPECT_EQ(LoadStringW(m, 7, text, 64), 0);  // its resources left with it
  // The handle is stale by now, and a further free is refused instead of being counted.
  EXPECT_FALSE(FreeLibrary(m));

  auto events = win32::testhooks::LoaderEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, win32::testhooks::LoaderEvent::Unload);
}

TEST_F(Loader, ProcAddressFindsOnlyTheModulesOwnExports) {
  HMODULE m = LoadLibraryW(TestLib().c_str());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetProcAddress(m, "DllGetClassObject"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
  // A plain dlsym on the library's handle would also search its dependencies, so GetProcAddress
  // has to reject a symbol that comes from another module.
  EXPECT_EQ(GetProcAddress(m, "LoadLibraryW"), nullptr);  // lives in a library it uses
  // The name argument here is really a small number, an ordinal. The lookup must notice that
  // before reading it as a string.
  EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCEA(1)), nullptr);
  EXPECT_TRUE(FreeLibrary(m));
}

TEST_F(Loader, WindowsNamesMapToSharedLibraries) {
  // "x.dll" is "libx.so" beside it; '\' separates folders as '/' does.
  std::wstring folder = ExeFolder();
  std::wstring backslashed = folder;
  for (auto& c : backslashed)
    if (c == L'/') c = L'\\';
  // Both rules apply at once: the separators are converted, and the last part "oxtestlib.dll"
  // becomes "liboxtestlib.so". The handle is then found under the shared library's own name.
  HMODULE m = LoadLibraryW((backslashed + L"\\oxtestlib.dll").c_str());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetModuleHandleW(L"liboxtestlib.so"), m);
  EXPECT_TRUE(FreeLibrary(m));

  // The framework's name leads where the test hook says.
  win32::testhooks::SetFrameworkLibraryPath(TestLib());
  // The folder doesn't exist here and the case differs, yet the load works: the file name alone
  // selects the framework, and the hook supplies the path.
  m = LoadLibraryW(L"C:\\Program Files\\Host\\NUX.DLL");
  ASSERT_NE(m, nullptr);
  EXPECT_NE(GetProcAddress(m, "TestLibAttachCount"), nullptr);
  EXPECT_TRUE(FreeLibrary(m));

  win32::testhooks::SetFrameworkLibraryPath(folder + L"/libmissing.so");
  // The hook's path is final. When it leads nowhere the load fails, and no other place is tried
  // with success.
  EXPECT_EQ(LoadLibraryW((folder + L"/Nux.dll").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
}

TEST_F(Loader, MissingLibraries) {
  for (const wchar_t* name : {L"/nonexistent/libx.so", L"nothing-here.dll", L""}) {
    // Cleared on each round so that an error left by the previous name can't pass for this one's.
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(name), nullptr) << name;
    EXPECT_NE(GetLastError(), 0u);
  }
  EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
  auto events = win32::testhooks::LoaderEvents();
  // A lower bound is enough, since only the first event is examined: it must be the failed load,
  // with the name as the caller gave it.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0].kind, win32::testhooks::LoaderEvent::LoadFailed);
  EXPECT_EQ(events[0].name, L"/nonexistent/libx.so");
}

int Twice(int x) { return 2 * x; }
int Thrice(int x) { return 3 * x; }

TEST_F(Loader, BuiltinModulesByNameAndOrdinal) {
  // Each entry is a name, an ordinal and a function. Thrice has ordinal 0 and is looked up by name
  // only.
  win32::RegisterBuiltinModule(L"oxtest.dll", {{"Twice", 5, win32::AsFarProc(&Twice)}});
  win32::RegisterBuiltinModule(L"OxTest.dll", {{"Thrice", 0, win32::AsFarProc(&Thrice)}});  // extends it
  // Registering makes a module available but does not load it; GetModuleHandleW finds it only
  // after LoadLibraryW.
  EXPECT_EQ(GetModuleHandleW(L"oxtest.dll"), nullptr);  // not loaded yet
  // For a built-in module the folder and the letter case don't matter, so this path and the bare
  // name yield one handle.
  HMODULE m = LoadLibraryW(L"C:\\Windows\\System32\\OXTEST.DLL");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(LoadLibraryW(L"oxtest.dll"), m);
  EXPECT_EQ(GetModuleHandleW(L"oxtest.dll"), m);
  auto byName = reinterpret_cast<int (*)(int)>(GetProcAddress(m, "Twice"));
  auto byOrdinal = reinterpret_cast<int (*)(int)>(GetProcAddress(m, MAKEINTRESOURCEA(5)));
  auto other = reinterpret_cast<int (*)(int)>(GetProcAddress(m, "Thrice"));
  ASSERT_TRUE(byName && byOrdinal && other);
  EXPECT_EQ(byName(4), 8);
  EXPECT_EQ(byOrdinal(5), 10);
  EXPECT_EQ(other(2), 6);
  EXPECT_EQ(GetProcAddress(m, "Missing"), nullptr);
  EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCEA(6)), nullptr);
  // One free for each of the two loads above.
  EXPECT_TRUE(FreeLibrary(m));
  EXPECT_TRUE(FreeLibrary(m));

  // Hiding the module makes the load fail although its registration was made earlier, which lets a
  // test play a system that lacks it.
  win32::testhooks::SetBuiltinModuleAvailable(L"oxtest.dll", false);
  EXPECT_EQ(LoadLibraryW(L"oxtest.dll"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
}

TEST_F(Loader, LibrariesLinkedAtStartAreFoundByName) {
  HMODULE platform = GetModuleHandleW(L"liboxplatform.so");
  // The address of a function inside the platform library leads to the same handle as its file
  // name, although nobody called LoadLibraryW for it.
  EXPECT_EQ(platform, win32::ModuleFromAddress(reinterpret_cast<const void*>(&LoadLibraryW)));
  EXPECT_NE(platform, GetModuleHandleW(nullptr));
  wchar_t buf[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(platform, buf, MAX_PATH), 0u);
  EXPECT_EQ(std::wstring(buf).substr(std::wstring(buf).rfind(L'/') + 1), L"liboxplatform.so");
  EXPECT_EQ(GetModuleHandleW(L"libnothing.so"), nullptr);
}

TEST_F(Loader, ExecutableFileName) {
  wchar_t buf[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  ASSERT_GT(n, 0u);
  std::wstring full(buf, n);
  EXPECT_EQ(full.substr(full.rfind(L'/') + 1), L"test_platform");
  EXPECT_EQ(GetModuleFileNameW(GetModuleHandleW(nullptr), buf, MAX_PATH), n);

  wchar_t small[5];
  // With room for 5 characters, 4 of the path and a null are stored. The result is the buffer
  // size, not the length, so callers must look at the last error to notice the cut.
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::wstring(small), full.substr(0, 4));
}

TEST_F(Loader, ExitWhileALibraryLoadsEndsTheProcess) {
  auto r = oxtest::RunForked([] {
    alarm(20);  // a hang would end as SIGALRM instead of blocking the suite
    setenv("OXTESTLIB_EXIT_WHILE_LOADING", "1", 1);
    LoadLibraryW(TestLib().c_str());
    return 0;
  });
  EXPECT_TRUE(r.exited);
  // The lambda would return 0 if LoadLibraryW came back, so 255 shows that the process ended
  // during the load.
  EXPECT_EQ(r.status, 255);
}

TEST_F(Loader, StillLoadedLibrariesAreDetachedAtExit) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The child loads the library and exits; the parent reads what the detach wrote to the pipe.
  // Asserting in the child would not reach the parent, so it speaks through the pipe and its exit
  // status.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    setenv("OXTESTLIB_REPORT_FD", std::to_string(fds[1]).c_str(), 1);
    // Freed by a static destructor that runs after the exit-time detach: not detached again.
    static struct FreeLate {
      HMODULE m = nullptr;
      // The object is constructed before the first load. Exit work runs in reverse order of
      // registration, so this destructor comes after a detach handler registered by that load.
      ~FreeLate() {
        FreeLibrary(m);
        FreeLibrary(m);
      }
    } late;
    // This load and the one in the next statement take two references, matching the two frees in
    // the destructor.
    late.m = LoadLibraryW(TestLib().c_str());
    // std::exit runs exit handlers and static destructors, which _exit would skip. Status 3 marks
    // a failed load.
    std::exit(LoadLibraryW(TestLib().c_str()) ? 0 : 3);
  }
  // The parent's copy of the write end must go first: read reports the end of the data only when
  // no process holds it open, and the loop below would wait forever.
  close(fds[1]);
  std::string report;
  char buf[64];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Exactly one line: a second detach from the late frees would add to the report.
  EXPECT_EQ(report, "detach exit\n");
}

}  // namespace
