/*
 * Takes Nux.dll, found in the test program's own folder, through its life: load,
 * DllGetClassObject, registration in the class table, service requests, revocation and unload. The
 * first test does this in the test process and gives back each reference and load it took, so the
 * counts read near the end can be held against zero. The second runs a shorter form in forked
 * children, once in the right order and once unloading while still registered, and compares what
 * they report. The last leads the library's name elsewhere through a test hook.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/host/NUXFramework.h"
#include "platform/win32/com.h"
#include "platform/win32/module.h"
#include "platform/win32/testhooks/module_hooks.h"
#include "tests/support/child_process.h"

namespace {

// Cuts the program's path before its last slash, so /a/b/test gives /a/b and callers add the slash
// themselves. The text is built from the returned length n, not from a terminator.
std::wstring ExeFolder() {
  wchar_t buf[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  std::wstring p(buf, n);
  return p.substr(0, p.rfind(L'/'));
}

// Counts its references, so a leak or a release too many shows.
struct Counted final : IUnknown {
  // Starts at zero and is never tied to deletion, so the object can sit on the stack and still be
  // read after its last release.
  LONG refs = 0;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!IsEqualIID(riid, IID_IUnknown)) return *ppv = nullptr, E_NOINTERFACE;
    *ppv = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
};

TEST(FrameworkLibrary, LoadsBesideTheExecutableAndAnswersTheRegistry) {
  HMODULE nux = LoadLibraryW((ExeFolder() + L"/Nux.dll").c_str());
  ASSERT_NE(nux, nullptr);
  EXPECT_EQ(LoadLibraryW(L"nux.dll"), nux);  // no folder: the executable's
  auto entry = reinterpret_cast<PFN_DLLGETCLASSOBJECT>(GetProcAddress(nux, "DllGetClassObject"));
  ASSERT_NE(entry, nullptr);

  IUnknown* object = nullptr;
  EXPECT_EQ(entry(CLSID_NUXFrameWork, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
  ASSERT_NE(object, nullptr);
  object->Release();
  // The slot still holds the pointer released above, so the null check that follows shows that a
  // failing call clears it.
  EXPECT_EQ(entry(CLSID_NULL, IID_IUnknown, reinterpret_cast<void**>(&object)), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(entry(CLSID_NUXFrameWork, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);

  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(CLSID_NUXFrameWork, object, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  // The class table holds its own reference from here on, which keeps the object alive until it is
  // revoked.
  object->Release();

  IClassObjectRegistry* registry = nullptr;
  ASSERT_EQ(CoGetClassObject(CLSID_NUXFrameWork, CLSCTX_ALL, nullptr, IID_PPV_ARGS(&registry)), S_OK);
  // The class id stays the same for all of these; the interface id alone picks the service.
  for (const IID& iid : {uuidof<IMessageFactory>(), uuidof<INUXEventService>(), uuidof<INUXMessageDispatcher>(),
                         uuidof<INUXIdRegistry>()}) {
    IUnknown* service = nullptr;
    EXPECT_EQ(CoGetClassObject(CLSID_NUXFrameWork, CLSCTX_ALL, nullptr, iid, reinterpret_cast<void**>(&service)),
              S_OK);
    if (service) service->Release();
  }
  void* none = nullptr;
  EXPECT_EQ(registry->GetService(0x80000099, IID_IUnknown, &none), E_NOINTERFACE);

  Counted classObject;
  EXPECT_EQ(registry->RegisterClassObject(&classObject), S_OK);
  EXPECT_EQ(registry->RegisterClassObject(nullptr), E_INVALIDARG);
  // Still one: the refused null registration added nothing. The framework keeps this reference
  // until it is unloaded, so classObject has to outlive the library.
  EXPECT_EQ(classObject.refs, 1);
  auto count = reinterpret_cast<int (*)()>(GetProcAddress(nux, "NuxRegisteredClassObjectCount"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count(), 1);
  registry->Release();

  // Drops the class table's reference. With object and registry already released, none should be
  // left.
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  auto references = reinterpret_cast<LONG (*)()>(GetProcAddress(nux, "NuxFrameworkReferences"));
  EXPECT_EQ(references(), 0);  // nobody holds the framework now
  EXPECT_TRUE(FreeLibrary(nux));
  // The two loads above gave one handle counted twice, so it takes this second free to unload the
  // library.
  EXPECT_TRUE(FreeLibrary(nux));
  EXPECT_EQ(classObject.refs, 0);  // released when the framework shut down
  auto events = win32::testhooks::LoaderEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, win32::testhooks::LoaderEvent::Unload);
}

// Loads the framework, registers its class object, and frees it before or after revoking.
int LoadRegisterFree(bool revokeFirst) {
  // Has to be set before the load, since the first line expected in the report, "nux: attach",
  // belongs to it. Callers run this in a child, so the variable does not reach other tests.
  setenv("OX_NUX_REPORT", "1", 1);
  HMODULE nux = LoadLibraryW(L"Nux.dll");
  auto entry = reinterpret_cast<PFN_DLLGETCLASSOBJECT>(GetProcAddress(nux, "DllGetClassObject"));
  IUnknown* object = nullptr;
  if (!entry || FAILED(entry(CLSID_NUXFrameWork, IID_IUnknown, reinterpret_cast<void**>(&object)))) return 1;
  DWORD cookie = 0;
  CoRegisterClassObject(CLSID_NUXFrameWork, object, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  object->Release();
  // When skipped, the class table still refers to the library's object as the library is freed.
  if (revokeFirst) CoRevokeClassObject(cookie);
  FreeLibrary(nux);
  return 0;
}

TEST(FrameworkLibrary, ReportsWhetherItWasRevokedBeforeItWasFreed) {
  auto inOrder = oxtest::RunForked([] { return LoadRegisterFree(true); });
  EXPECT_EQ(inOrder.status, 0);
  EXPECT_EQ(inOrder.err, "nux: attach\nnux: DllGetClassObject\nnux: detach\n");
  auto wrong = oxtest::RunForked([] { return LoadRegisterFree(false); });
  EXPECT_EQ(wrong.status, 0);
  // Looks for this one line and not the whole text, which is printed if the line is absent.
  EXPECT_NE(wrong.err.find("nux: detach while registered\n"), std::string::npos) << wrong.err;
}

TEST(FrameworkLibrary, TestHookLeadsTheNameToALibraryWithoutTheEntry) {
  win32::testhooks::SetFrameworkLibraryPath(ExeFolder() + L"/liboxtestlib.so");
  HMODULE lib = LoadLibraryW((ExeFolder() + L"/Nux.dll").c_str());
  ASSERT_NE(lib, nullptr);
  // The load itself succeeds, so a caller learns that the entry is absent from this lookup and not
  // from LoadLibraryW.
  EXPECT_EQ(GetProcAddress(lib, "DllGetClassObject"), nullptr);
  EXPECT_TRUE(FreeLibrary(lib));
}

}  // namespace
