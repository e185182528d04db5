/*
 * Checks how COM objects built on WYK::CComObjectRoot are created, counted, queried and destroyed
 * under the ATL wrappers. ModuleFixture supplies the ATL module whose lock count follows the
 * living objects. Sample records construction and destruction in static members, because the
 * object itself is gone when a test looks. These values outlive a test, so counters are reset
 * before use and constructResult is put back to S_OK after a failure.
 */
#include "foundation/ComObjectRoot.h"

#include <gtest/gtest.h>

#include "tests/foundation/CountingUnknown.h"

namespace {

using testfakes::ITestItem;

// The module object of the test program.
struct ModuleFixture : ::testing::Test {
  ATL::CAtlModule module;
  void SetUp() override { ASSERT_EQ(ATL::g_pAtlModule, &module); }
};

// Hands its own IUnknown to an inner part while it is being built, as an object
// that aggregates a framework object does.
class Sample : public WYK::CComObjectRoot, public ITestItem {
 public:
  BEGIN_COM_MAP(Sample)
  COM_INTERFACE_ENTRY(ITestItem)
  END_COM_MAP()

  static inline HRESULT constructResult = S_OK;
  static inline int destroyed = 0;
  static inline LONG countInDestructor = 0;
  static inline bool sectionWasInitialised = false;

  HRESULT FinalConstruct() {
    // Read at this point because the critical section must be ready while FinalConstruct runs, not
    // just once creation is over.
    sectionWasInitialised = IsCriticalSectionInitialized();
    // The inner part takes and drops a reference to its outer object.
    IUnknown* self = nullptr;
    // The creator holds no reference of its own yet. Without protection during construction, this
    // pair would take the count from 0 to 1 and back to 0, and the Release would delete the object
    // while it is still being built.
    ComMapQueryInterface(uuidof<IUnknown>(), reinterpret_cast<void**>(&self));
    self->Release();
    return constructResult;
  }
  ~Sample() override {
    ++destroyed;
    countInDestructor = m_dwRef;
  }
  int STDMETHODCALLTYPE Id() override { return 42; }
};

TEST_F(ModuleFixture, ConstructionIsProtectedAndEveryObjectLocksTheModule) {
  Sample::constructResult = S_OK;
  Sample::destroyed = 0;
  ITestItem* item = nullptr;
  ASSERT_EQ((WYK::CreateComObject<Sample, ITestItem>(&item)), S_OK);
  EXPECT_EQ(Sample::destroyed, 0);
  EXPECT_TRUE(Sample::sectionWasInitialised);
  EXPECT_EQ(item->Id(), 42);
  EXPECT_EQ(module.GetLockCount(), 1);
  EXPECT_EQ(item->AddRef(), 2u);
  EXPECT_EQ(item->Release(), 1u);
  EXPECT_EQ(item->Release(), 0u);
  EXPECT_EQ(Sample::destroyed, 1);
  // ATL sets the count to -(LONG_MAX / 2), which is -(2147483647 / 2) = -1073741823, before the
  // destructors run. An AddRef and Release pair made during destruction then cannot reach 0 and
  // delete the object again.
  EXPECT_EQ(Sample::countInDestructor, -1073741823);
  EXPECT_EQ(module.GetLockCount(), 0);
}

TEST_F(ModuleFixture, AFailedConstructionDestroysTheObjectOnce) {
  Sample::constructResult = E_UNEXPECTED;
  Sample::destroyed = 0;
  // A non-null start value, so that the null below proves the failure cleared it.
  ITestItem* item = reinterpret_cast<ITestItem*>(1);
  EXPECT_EQ((WYK::CreateComObject<Sample, ITestItem>(&item)), E_UNEXPECTED);
  EXPECT_EQ(item, nullptr);
  EXPECT_EQ(Sample::destroyed, 1);
  EXPECT_EQ(module.GetLockCount(), 0);
  Sample::constructResult = S_OK;
}

TEST_F(ModuleFixture, InternalReleaseNeverDestroys) {
  ATL::CComObject<Sample>* object = nullptr;
  ASSERT_EQ(ATL::CComObject<Sample>::CreateInstance(&object), S_OK);
  Sample::destroyed = 0;
  EXPECT_EQ(object->InternalAddRef(), 1u);
  // InternalRelease only lowers the count, so the object survives at 0. It takes the AddRef and
  // Release of the outer CComObject to end its life.
  EXPECT_EQ(object->InternalRelease(), 0u);
  EXPECT_EQ(Sample::destroyed, 0);
  object->AddRef();
  object->Lock();  // the object's own critical section, recursive
  object->Lock();
  object->Unlock();
  object->Unlock();
  object->Release();
  EXPECT_EQ(Sample::destroyed, 1);
}

TEST_F(ModuleFixture, QueryInterfaceFollowsTheMap) {
  ITestItem* item = nullptr;
  ASSERT_EQ((WYK::CreateComObject<Sample, ITestItem>(&item)), S_OK);
  void* p = item;
  EXPECT_EQ(item->QueryInterface(uuidof<IClassFactory>(), &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(item->QueryInterface(uuidof<IUnknown>(), nullptr), E_POINTER);
  IUnknown* unk = nullptr;
  ASSERT_EQ(item->QueryInterface(uuidof<IUnknown>(), reinterpret_cast<void**>(&unk)), S_OK);
  // IUnknown is answered with the first entry of the map, here ITestItem, so the two pointers are
  // equal.
  EXPECT_EQ(static_cast<void*>(unk), static_cast<void*>(item));
  unk->Release();
  item->Release();
}

TEST(CComAutoDeleteCriticalSection, DeletesOnlyWhatWasInitialised) {
  ATL::CComAutoDeleteCriticalSection never;
  EXPECT_FALSE(never.IsInitialized());
  ATL::CComAutoDeleteCriticalSection cs;
  ASSERT_EQ(cs.Init(), S_OK);
  EXPECT_TRUE(cs.IsInitialized());
  EXPECT_EQ(cs.Term(), S_OK);
  EXPECT_FALSE(cs.IsInitialized());
  EXPECT_EQ(cs.Term(), S_OK);  // a second Term does nothing
  ASSERT_EQ(cs.Init(), S_OK);  // and the destructor deletes it
}

}  // namespace
