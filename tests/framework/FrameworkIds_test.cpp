// Id getters over the stand-in framework's registry. Class numbers and ids are
// process-wide and never reset, so every case uses GUIDs of its own.
#include "framework/FrameworkIds.h"

#include <gtest/gtest.h>

#include "tests/framework/NuxHooks.h"

namespace {

constexpr GUID kOrderA = win32::GuidFromString("{6F1C0001-0000-4000-8000-00000000A001}");
constexpr GUID kOrderB = win32::GuidFromString("{6F1C0001-0000-4000-8000-00000000A002}");
constexpr GUID kZero = win32::GuidFromString("{6F1C0001-0000-4000-8000-00000000A003}");
constexpr GUID kOther1 = win32::GuidFromString("{6F1C0001-0000-4000-8000-00000000A004}");
constexpr GUID kOther2 = win32::GuidFromString("{6F1C0001-0000-4000-8000-00000000A005}");
constexpr GUID kHigh = win32::GuidFromString("{6F1C0001-0000-4000-8000-00000000A007}");
constexpr GUID kRefused = win32::GuidFromString("{6F1C0001-0000-4000-8000-00000000A006}");

// Calls the two getters of G in the given order, then both again.
template <const GUID* G>
void ExpectOneFetch(bool messageFirst) {
  int before = nuxtest::ClassNumberRequests();
  DWORD msg = messageFirst ? MsgIdClass<G, 5>::Get() : 0;
  DWORD doc = DocObjIdClass<9, G>::Get();
  if (!messageFirst) msg = MsgIdClass<G, 5>::Get();
  EXPECT_EQ(nuxtest::ClassNumberRequests() - before, 1);
  EXPECT_EQ(msg >> 16, doc >> 16);
  EXPECT_EQ(msg & 0xFFFF, 5u);
  EXPECT_EQ(doc & 0xFFFF, 9u);
  EXPECT_EQ((MsgIdClass<G, 5>::Get()), msg);
  EXPECT_EQ((DocObjIdClass<9, G>::Get()), doc);
  EXPECT_EQ(nuxtest::ClassNumberRequests() - before, 1);
}

TEST(FrameworkIds, TwoGettersOfOneGuidFetchTheClassNumberOnceInEitherOrder) {
  nuxtest::Library();
  ExpectOneFetch<&kOrderA>(true);
  ExpectOneFetch<&kOrderB>(false);
}

TEST(FrameworkIds, FamiliesCachedApartGiveEqualIdsAndZeroIsTheClassNumberAlone) {
  nuxtest::Library();
  DWORD msg = MsgIdClass<&kZero, 7>::Get();
  DWORD doc = DocObjIdClass<7, &kZero>::Get();
  EXPECT_EQ(msg, doc);
  WORD cn = nuxtest::ClassNumberOf(kZero);
  EXPECT_GE(cn, 0x0100);
  EXPECT_LT(cn, 0x8000);
  EXPECT_EQ((MsgIdClass<&kZero, 0>::Get()), DWORD(cn) << 16);
  DWORD out = 0;
  EXPECT_EQ((DocObjIdClass<0, &kZero>::GetId(&out)), DWORD(cn) << 16);
  EXPECT_EQ(out, DWORD(cn) << 16);
}

TEST(FrameworkIds, IdsOfTwoGuidsNeverCollide) {
  nuxtest::Library();
  DWORD a[] = {MsgIdClass<&kOther1, 0>::Get(), MsgIdClass<&kOther1, 1>::Get(), MsgIdClass<&kOther1, 0xFFFF>::Get()};
  DWORD b[] = {MsgIdClass<&kOther2, 0>::Get(), MsgIdClass<&kOther2, 1>::Get(), MsgIdClass<&kOther2, 0xFFFF>::Get()};
  for (DWORD x : a)
    for (DWORD y : b) EXPECT_NE(x, y);
  EXPECT_NE(a[0] >> 16, b[0] >> 16);
}

// The module's own families keep their GUIDs.
TEST(FrameworkIds, ModuleFamiliesAndFixedIds) {
  nuxtest::Library();
  EXPECT_EQ(DocObjIdClass<3>::Get() >> 16, DWORD(nuxtest::ClassNumberOf(GUID_OxaventDocObj)));
  EXPECT_EQ(ViewObjIdClass<4>::Get() >> 16, DWORD(nuxtest::ClassNumberOf(GUID_OxaventViewObj)));
  EXPECT_EQ(FixedIdClass<0x80050005>::Get(), 0x80050005u);
}

// Class numbers of the host's range (0x8000 and up) shift without overflow.
TEST(FrameworkIds, HighClassNumbersPackIntoTheTopHalf) {
  nuxtest::Library();
  nuxtest::ForceNextClassNumber(0xFFFF);
  EXPECT_EQ((MsgIdClass<&kHigh, 0x1234>::Get()), 0xFFFF1234u);
  EXPECT_EQ((DocObjIdClass<0, &kHigh>::Get()), 0xFFFF0000u);
}

TEST(FrameworkIds, ARefusedClassNumberIsNotKeptAndTheNextCallAsksAgain) {
  nuxtest::Library();
  nuxtest::RefuseClassNumbers(1);
  int before = nuxtest::ClassNumberRequests();
  EXPECT_EQ((MsgIdClass<&kRefused, 3>::Get()), 0u);  // no id, not the small number alone
  EXPECT_EQ((DocObjIdClass<3, &kRefused>::Get()), (MsgIdClass<&kRefused, 3>::Get()));
  DWORD id = MsgIdClass<&kRefused, 3>::Get();
  EXPECT_EQ(id >> 16, DWORD(nuxtest::ClassNumberOf(kRefused)));
  EXPECT_EQ(id & 0xFFFF, 3u);
  EXPECT_EQ(nuxtest::ClassNumberRequests() - before, 3);  // refused, then the first answer, then the direct ask
}

}  // namespace
