/*
 * Registers a class factory, finds it again and revokes it, checking by the factory's reference
 * count that the class table gives back what it takes. A second test checks that OLE
 * initialisation is counted on its thread.
 */
#include <gtest/gtest.h>

#include "platform/win32/windows.h"

namespace {
// Release counts down without deleting, so a test can keep the object on the stack and read refs
// at any point. The count starts at 1 for the test's own reference.
struct CountingFactory : IClassFactory {
  LONG refs = 1;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};
constexpr CLSID kClsid = win32::GuidFromString("{11111111-2222-3333-4444-555555555555}");
}  // namespace

TEST(ClassTable, RegisterFindRevokeKeepsCountsBalanced) {
  CountingFactory f;
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kClsid, &f, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  // One reference is the test's and one the table's; revoking must bring the count back to 1.
  EXPECT_EQ(f.refs, 2);
  IClassFactory* got = nullptr;
  ASSERT_EQ(CoGetClassObject(kClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&got)),
            S_OK);
  EXPECT_EQ(got, &f);
  got->Release();
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  EXPECT_EQ(f.refs, 1);
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
  // Starts non-null so that the check below proves the failed lookup cleared it.
  void* none = &f;
  EXPECT_EQ(CoGetClassObject(kClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IUnknown, &none), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(none, nullptr);
}

TEST(OleInit, RepeatOnTheSameThreadAnswersFalse) {
  EXPECT_EQ(OleInitialize(nullptr), S_OK);
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
  OleUninitialize();
  // The call that answered S_FALSE counts too, so two calls are needed before the next
  // OleInitialize can answer S_OK again.
  OleUninitialize();
  EXPECT_EQ(OleInitialize(nullptr), S_OK);
  OleUninitialize();
}
