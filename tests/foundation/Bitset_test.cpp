/*
 * Checks the handle that holds a bit set: how a bit is looked up, and when the underlying object
 * is shared or copied. A rep with the native layout is shared by taking a reference, whichever
 * module made it, while a set with another layout is copied into a new rep. Copying a handle adds
 * a reference, moving one does not, and the last release destroys the object.
 */
#include <gtest/gtest.h>

#include "foundation/Bitset.h"
#include "tests/foundation/ForeignBitset.h"

namespace {

using testfakes::ForeignBitset;
using testfakes::NativeForeignBitset;
using WYK::Bitset;
using WYK::BitsetRep;

TEST(Bitset, EmptySetHasNoBits) {
  Bitset b;
  EXPECT_EQ(b.Rep(), nullptr);
  EXPECT_FALSE(b.Test(0));
  EXPECT_TRUE(b.IsEmpty());
}

TEST(Bitset, TestReadsTheWordsThenTheFill) {
  BitsetRep* rep = BitsetRep::Create(2, BitsetRep::kAllOnes);
  rep->Words()[0] = 0x5;
  rep->Words()[1] = 0;
  Bitset b(rep);
  EXPECT_TRUE(b.Test(0));
  EXPECT_FALSE(b.Test(1));
  EXPECT_TRUE(b.Test(2));
  EXPECT_FALSE(b.Test(63));
  // The two words cover bits 0 to 63, so from 64 up to the largest index the all-ones fill
  // answers.
  EXPECT_TRUE(b.Test(64));
  EXPECT_TRUE(b.Test(0xFFFFFFFFu));
  EXPECT_FALSE(b.IsEmpty());
}

TEST(Bitset, IsEmptyLooksAtEveryWordAndTheFill) {
  BitsetRep* rep = BitsetRep::Create(4, 0);
  Bitset b(rep);
  EXPECT_TRUE(b.IsEmpty());
  rep->Words()[3] = 0x100;  // still private to this test
  EXPECT_FALSE(b.IsEmpty());
}

TEST(Bitset, CopiesShareTheRepAndTheLastReleaseDeletesIt) {
  BitsetRep* rep = BitsetRep::Create();
  Bitset a(rep);
  EXPECT_EQ(rep->RefCount(), 1);
  {
    Bitset b(a);
    Bitset c;
    c = b;
    EXPECT_EQ(b.Rep(), rep);
    EXPECT_EQ(rep->RefCount(), 3);
    Bitset d(std::move(c));
    EXPECT_EQ(c.Rep(), nullptr);
    EXPECT_EQ(rep->RefCount(), 3);
  }
  EXPECT_EQ(rep->RefCount(), 1);
  // Releasing the old rep before taking the new reference would delete it here, as this is its
  // only reference.
  a = a;
  EXPECT_EQ(rep->RefCount(), 1);
  a.Release();  // deletes: the sanitizer build sees a leak or a double free
  EXPECT_EQ(a.Rep(), nullptr);
}

TEST(Bitset, AnotherModulesNativeRepIsSharedAndDestroyedByItsMaker) {
  NativeForeignBitset native(0, 3, 0, 0x2, 0, 0);
  {
    Bitset b(&native);
    EXPECT_EQ(b.Rep(), &native);
    EXPECT_EQ(native.fields.refCount, 1);
    EXPECT_TRUE(b.Test(1));
    Bitset copy(b);
    EXPECT_EQ(native.fields.refCount, 2);
  }
  // The count started at 0, so the last handle brings it back there and calls the object's own
  // Destroy.
  EXPECT_EQ(native.fields.refCount, 0);
  EXPECT_EQ(native.destroys, 1);
}

TEST(Bitset, AForeignLayoutIsCopied) {
  ForeignBitset foreign({0x8, 0}, 0);
  Bitset b(&foreign);
  ASSERT_NE(b.Rep(), &foreign);
  EXPECT_TRUE(BitsetRep::IsOwn(b.Rep()));
  EXPECT_TRUE(b.Test(3));
  EXPECT_EQ(foreign.refs, 1);
  EXPECT_EQ(foreign.destroys, 0);
}

}  // namespace
