/*
 * Walks an enumerator over four fixed GUID pointers and checks its position, its results and what
 * it keeps alive. The fixture makes a new enumerator at position 0 for each of its tests, so a
 * test moves it with Next, Skip and Reset from a known start. Clones, the module's lock count and
 * an owner object show how long each enumerator's hold lasts.
 */
#include "foundation/IterAtlEnum.h"

#include <gtest/gtest.h>

#include "foundation/InterfacePtr.h"
#include "tests/foundation/CountingUnknown.h"

namespace {

constexpr GUID kA = win32::GuidFromString("{00000001-0000-0000-0000-000000000001}");
constexpr GUID kB = win32::GuidFromString("{00000001-0000-0000-0000-000000000002}");
constexpr GUID kC = win32::GuidFromString("{00000001-0000-0000-0000-000000000003}");
constexpr GUID kD = win32::GuidFromString("{00000001-0000-0000-0000-000000000004}");
// The enumerator hands out these pointers, so the tests compare addresses. The array is static and
// outlives every enumerator made from it.
const GUID* const kEntries[] = {&kA, &kB, &kC, &kD};

struct IterAtlEnumTest : ::testing::Test {
  // Declared before e on purpose: members are destroyed in reverse order, so the enumerator can
  // still unlock the module when it is released.
  ATL::CAtlModule module;
  ReleaseInterfacePtr<IEnumInterface> e;
  void SetUp() override { ASSERT_EQ(WYKCOM::IterAtlEnum::Create(kEntries, 4, e.Out()), S_OK); }
};

TEST_F(IterAtlEnumTest, NextChecksItsPointers) {
  const GUID* out[3] = {};
  // With more than one entry asked for, a missing count would leave the caller unable to tell how
  // many arrived. The refused calls must not move the position either, as the third call still
  // gets the first entry.
  EXPECT_EQ(e->Next(2, out, nullptr), E_POINTER);
  EXPECT_EQ(e->Next(1, nullptr, nullptr), E_POINTER);
  EXPECT_EQ(e->Next(1, out, nullptr), S_OK);  // one entry needs no fetched count
  EXPECT_EQ(out[0], &kA);
}

TEST_F(IterAtlEnumTest, NextNearTheEndCopiesWhatIsLeft) {
  ASSERT_EQ(e->Skip(2), S_OK);
  const GUID* out[3] = {};
  ULONG fetched = 99;
  // Two entries are left of the three asked for, so they are copied, the count says 2 and the
  // result is S_FALSE. The third slot keeps the null it started with.
  EXPECT_EQ(e->Next(3, out, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(out[0], &kC);
  EXPECT_EQ(out[1], &kD);
  EXPECT_EQ(out[2], nullptr);
  EXPECT_EQ(e->Next(1, out, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);

  ASSERT_EQ(e->Reset(), S_OK);
  EXPECT_EQ(e->Next(1, out, nullptr), S_OK);
  EXPECT_EQ(out[0], &kA);
  EXPECT_EQ(e->Next(2, out, &fetched), S_OK);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(out[1], &kC);
}

TEST_F(IterAtlEnumTest, Skip) {
  EXPECT_EQ(e->Skip(3), S_OK);
  // One entry is left, so the position stops at the end and the result is S_FALSE. Skipping
  // nothing succeeds even there.
  EXPECT_EQ(e->Skip(2), S_FALSE);
  EXPECT_EQ(e->Skip(0), S_OK);
  const GUID* out[1] = {};
  EXPECT_EQ(e->Next(1, out, nullptr), S_FALSE);
}

TEST_F(IterAtlEnumTest, CloneStartsWhereTheOriginalIs) {
  EXPECT_EQ(e->Clone(nullptr), E_POINTER);
  ASSERT_EQ(e->Skip(1), S_OK);
  ReleaseInterfacePtr<IEnumInterface> copy;
  // The clone takes over the position 1, so both give kB next. After that each moves on its own.
  ASSERT_EQ(e->Clone(copy.Out()), S_OK);
  const GUID* out[1] = {};
  ASSERT_EQ(copy->Next(1, out, nullptr), S_OK);
  EXPECT_EQ(out[0], &kB);
  ASSERT_EQ(e->Next(1, out, nullptr), S_OK);  // the two move apart
  EXPECT_EQ(out[0], &kB);
  ASSERT_EQ(copy->Next(1, out, nullptr), S_OK);
  EXPECT_EQ(out[0], &kC);
}

TEST_F(IterAtlEnumTest, EachLiveEnumeratorLocksTheModule) {
  // The one lock is that of the fixture's enumerator; each clone adds another for as long as it
  // lives.
  EXPECT_EQ(module.GetLockCount(), 1);
  {
    ReleaseInterfacePtr<IEnumInterface> copy;
    ASSERT_EQ(e->Clone(copy.Out()), S_OK);
    EXPECT_EQ(module.GetLockCount(), 2);
  }
  EXPECT_EQ(module.GetLockCount(), 1);
  e.Release();
  EXPECT_EQ(module.GetLockCount(), 0);
}

TEST_F(IterAtlEnumTest, AnOwnerIsHeldByTheEnumeratorAndItsClones) {
  testfakes::CountingUnknown owner;
  ATL::CComObject<WYKCOM::IterAtlEnum>* made = nullptr;
  // CreateInstance returns an object with no references, so held below takes the first one.
  // Entries and owner are set by Init before anyone can enumerate.
  ASSERT_EQ(ATL::CComObject<WYKCOM::IterAtlEnum>::CreateInstance(&made), S_OK);
  made->Init(kEntries, kEntries + 4, &owner);
  ReleaseInterfacePtr<IEnumInterface> held(made);
  EXPECT_EQ(owner.refs, 1);
  ReleaseInterfacePtr<IEnumInterface> copy;
  ASSERT_EQ(held->Clone(copy.Out()), S_OK);
  EXPECT_EQ(owner.refs, 2);
  held.Release();
  copy.Release();
  EXPECT_EQ(owner.refs, 0);
  // One release for the enumerator and one for its clone, each given when that object went away.
  EXPECT_EQ(owner.releases, 2);
}

TEST(IterAtlEnum, CreateChecksItsArguments) {
  // A junk value that is not null, so the check for null after the refused call proves that Create
  // cleared it.
  IEnumInterface* e = reinterpret_cast<IEnumInterface*>(1);
  EXPECT_EQ(WYKCOM::IterAtlEnum::Create(kEntries, 4, nullptr), E_POINTER);
  EXPECT_EQ(WYKCOM::IterAtlEnum::Create(nullptr, 2, &e), E_INVALIDARG);
  EXPECT_EQ(e, nullptr);
  // A null array is accepted when the count is 0 and gives an enumerator that is at its end from
  // the start.
  ASSERT_EQ(WYKCOM::IterAtlEnum::Create(nullptr, 0, &e), S_OK);
  const GUID* out[1] = {};
  ULONG fetched = 5;
  EXPECT_EQ(e->Next(1, out, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  e->Release();
}

}  // namespace
