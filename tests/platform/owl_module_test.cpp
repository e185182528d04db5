/*
 * Checks the framework's objects for modules, version information, the application and file names.
 * Module objects sit on top of the platform loader and either load a library themselves or wrap a
 * handle they were given, which decides who frees it. Modules, version data and the application
 * read their resources through such a handle. File names are plain text operations and touch no
 * disk.
 */
#include <gtest/gtest.h>

#include "platform/owl/application.h"
#include "platform/owl/filename.h"
#include "platform/owl/module.h"
#include "platform/owl/version.h"
#include "platform/win32/errors.h"
#include "platform/win32/testhooks/module_hooks.h"
#include "platform/win32/windef.h"

namespace {

// Finds the module that contains this very function, so the resource lookups don't depend on what
// the executable is called.
HINSTANCE Self() { return win32::ModuleFromAddress(reinterpret_cast<const void*>(&Self)); }

TEST(OwlModule, LibraryModuleLoadsAndBindsFunctions) {
  OWL::TModule shcore(L"shcore.dll", true, true);
  EXPECT_TRUE(shcore.IsLoaded());
  OWL::TModuleProc<HRESULT(HMONITOR, int, UINT*, UINT*)> dpi(shcore, "GetDpiForMonitor");
  UINT x = 0, y = 0;
  // The null monitor is refused, which proves that the bound pointer reaches the real function.
  EXPECT_EQ(dpi(nullptr, 0, &x, &y), E_INVALIDARG);
  // Binding happens in the constructor, so a missing function throws there and not at the first
  // call.
  EXPECT_THROW((OWL::TModuleProc<int()>(shcore, "NoSuchFunction")), OWL::TXInvalidModule);

  // A failed load can be handled in two ways: this form leaves an unloaded object to be asked with
  // IsLoaded, while the form with two true arguments below throws.
  OWL::TModule missing(L"/nowhere/libmissing.so");
  EXPECT_FALSE(missing.IsLoaded());
  EXPECT_THROW((OWL::TModuleProc<int()>(missing, "Anything")), OWL::TXInvalidModule);
  EXPECT_THROW(OWL::TModule(L"/nowhere/libmissing.so", true, true), OWL::TXInvalidModule);
}

TEST(OwlModule, FreesOnlyWhatItLoaded) {
  wchar_t buf[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  std::wstring lib = std::wstring(buf, n).substr(0, std::wstring(buf, n).rfind(L'/')) + L"/liboxtestlib.so";
  HMODULE h;
  {
    OWL::TModule loaded(lib.c_str(), true, true);
    h = loaded.GetHandle();
    // Wraps the handle without loading, so it holds no reference and must not free one. It is
    // destroyed before the object that loaded the library.
    OWL::TModule wrapper(nullptr, h, true);
    // Two objects now share the handle; the lookup has to return the one that loaded it.
    EXPECT_EQ(OWL::TModule::FindModule(h), &loaded);
    EXPECT_EQ(wrapper.LoadString(7), L"text of the test library");
  }
  EXPECT_EQ(OWL::TModule::FindModule(h), nullptr);
  auto events = win32::testhooks::LoaderEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, win32::testhooks::LoaderEvent::Unload);
}

TEST(OwlModule, InstanceModuleReadsItsResources) {
  OWL::TModule self(nullptr, Self(), true);
  EXPECT_EQ(self.LoadString(200), L"Oxavent");
  // An id without a string gives empty text, not an exception.
  EXPECT_EQ(self.LoadString(3), L"");
  OWL::TModuleVersionInfo version(self);
  ASSERT_TRUE(version.IsValid());
  // The low word of this field is the last of the four version numbers, the 1 in 2.0.0.1.
  EXPECT_EQ(version.GetFixedInfo().dwFileVersionLS & 0xFFFF, 1u);
  LPCWSTR text = nullptr;
  ASSERT_TRUE(version.GetFileVersion(text));
  EXPECT_STREQ(text, L"2.0.0.1 Final");
  ASSERT_TRUE(version.GetFileDescription(text));
  EXPECT_FALSE(version.GetInfoString(L"Missing", text));

  // No module has this handle. Construction still succeeds, and the failure shows in IsValid, in
  // the text queries and in zeroed fixed information.
  OWL::TModuleVersionInfo none(reinterpret_cast<HINSTANCE>(0x1000));
  EXPECT_FALSE(none.IsValid());
  EXPECT_FALSE(none.GetFileVersion(text));
  EXPECT_EQ(none.GetFixedInfo().dwSignature, 0u);
}

TEST(OwlApplication, DictionaryHoldsTheProcessApplication) {
  // The application object registers itself when constructed and withdraws when destroyed, so the
  // lookup is empty before and after the block.
  EXPECT_EQ(OWL::GetApplicationObject(), nullptr);
  {
    OWL::TApplication app(L"Host");
    EXPECT_EQ(OWL::GetApplicationObject(), &app);
    EXPECT_EQ(OWL::OWLGetAppDictionary().GetApplication(0), &app);
    EXPECT_EQ(app.GetName(), L"Host");
    EXPECT_EQ(app.GetLangId(), 0x0409);
    app.SetLangId(0x0407);
    EXPECT_EQ(app.GetMainWindow(), nullptr);
    // A null handle stands for the running executable, and LoadString still finds its resources
    // with it.
    EXPECT_EQ(app.GetHandle(), nullptr);  // the running executable
    EXPECT_EQ(app.LoadString(1000), L"First");
  }
  EXPECT_EQ(OWL::GetApplicationObject(), nullptr);
}

TEST(OwlFileName, Parts) {
  struct Case {
    const wchar_t* name;
    const wchar_t *server, *device, *path, *file, *ext;
  } cases[] = {
      {L"C:\\Program Files\\Host\\Host.exe", L"", L"C:", L"\\Program Files\\Host\\", L"Host", L".exe"},
      {L"/opt/host/bin/host", L"", L"", L"/opt/host/bin/", L"host", L""},
      {L"\\\\server\\share\\dir\\file.tar.gz", L"\\\\server\\share", L"", L"\\dir\\", L"file.tar", L".gz"},
      {L"Nux.dll", L"", L"", L"", L"Nux", L".dll"},
      {L"/home/u/.profile", L"", L"", L"/home/u/", L".profile", L""},
  };
  // The extension starts at the last dot, so "file.tar.gz" splits into "file.tar" and ".gz", while
  // the leading dot of ".profile" belongs to the name. The path keeps both its separators, and a
  // server part includes the share. ToString must give back the input unchanged.
  for (auto& c : cases) {
    OWL::TFileName f(c.name);
    EXPECT_EQ(f.GetParts(OWL::TFileName::Server), c.server) << c.name;
    EXPECT_EQ(f.GetParts(OWL::TFileName::Device), c.device) << c.name;
    EXPECT_EQ(f.GetParts(OWL::TFileName::Path), c.path) << c.name;
    EXPECT_EQ(f.GetParts(OWL::TFileName::File), c.file) << c.name;
    EXPECT_EQ(f.GetParts(OWL::TFileName::Ext), c.ext) << c.name;
    EXPECT_EQ(f.ToString(), c.name);
  }
}

TEST(OwlFileName, ReplacingTheFileNameGivesTheCanonicalSibling) {
  OWL::TFileName exe(L"/opt/host/./bin/../bin//host");
  exe.MergeParts(OWL::TFileName::FullName, OWL::TFileName(L"Nux.dll"));
  // The name is replaced first; then "." is dropped, "bin/.." cancels out and the double slash
  // shrinks to one.
  EXPECT_EQ(exe.Canonical(), L"/opt/host/bin/Nux.dll");
  OWL::TFileName win(L"C:\\Host\\sub\\..\\Host.exe");
  win.MergeParts(OWL::TFileName::FullName, OWL::TFileName(L"Nux.dll"));
  EXPECT_EQ(win.Canonical(), L"C:\\Host\\Nux.dll");
  OWL::TFileName rel(L"../a/b.txt");
  // A leading ".." has no folder before it to cancel, so it must stay or the path would mean
  // another place.
  EXPECT_EQ(rel.Canonical(), L"../a/b.txt");
  // The extension is given without its dot, and SetPart adds it.
  rel.SetPart(OWL::TFileName::Ext, L"bin");
  EXPECT_EQ(rel.GetParts(OWL::TFileName::FullName), L"b.bin");
}

}  // namespace
