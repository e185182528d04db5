/*
 * Checks the array that holds one reference for each non-null interface pointer stored in it,
 * duplicates included. Add takes the reference; Remove, ReleaseItems, RemoveAll and the destructor
 * give it back. A Release can call back into the array, so an entry has to be out of its slot
 * before it is released. The fakes never delete themselves, so their counters can still be read
 * when the array is gone.
 */
#include "foundation/Containers/InterfaceArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/foundation/CountingUnknown.h"

namespace {

using testfakes::CountingUnknown;
using testfakes::ITestItem;

struct InterfaceArrayTest : ::testing::Test {
  CountingUnknown a{1}, b{2}, c{3}, d{4};
};

TEST_F(InterfaceArrayTest, AddHoldsOneReferenceAndDestructionReleasesAll) {
  {
    InterfaceArray<ITestItem> array(8);
    EXPECT_EQ(array.GetCapacity(), 8u);
    array.Add(&a);
    array.Add(&b);
    array.Add(&a);
    array.Add(nullptr);
    EXPECT_EQ(array.GetCount(), 4u);
    // a sits in two slots and so has two references; the null entry counts as an entry but has
    // nothing to reference.
    EXPECT_EQ(a.refs, 2);
    EXPECT_EQ(b.refs, 1);
    EXPECT_EQ(array[1], &b);
  }
  EXPECT_EQ(a.refs, 0);
  EXPECT_EQ(b.refs, 0);
  EXPECT_EQ(a.releases, 2);
}

TEST_F(InterfaceArrayTest, GrowsByHalfFromItsInitialCapacity) {
  // Declared before the array so that it is destroyed after it, because the array's destructor
  // still calls Release on these items.
  std::vector<std::unique_ptr<CountingUnknown>> items;
  InterfaceArray<ITestItem> array(8);
  for (int i = 0; i < 19; ++i) {
    items.push_back(std::make_unique<CountingUnknown>(i));
    array.Add(items.back().get());
  }
  // The capacity goes 8, 12, 18 and, with the 19th item, 27.
  EXPECT_EQ(array.GetCapacity(), 27u);
  for (unsigned i = 0; i < 19; ++i) EXPECT_EQ(array[i]->Id(), int(i));
  InterfaceArray<ITestItem> none(0);
  none.Add(&a);
  EXPECT_EQ(none.GetCapacity(), 8u);
}

TEST_F(InterfaceArrayTest, Remove) {
  InterfaceArray<ITestItem> array(8);
  array.Add(&a);
  array.Add(&b);
  array.Add(&c);
  EXPECT_FALSE(array.Remove(&d));
  EXPECT_EQ(array.GetCount(), 3u);
  EXPECT_EQ(d.releases, 0);

  EXPECT_TRUE(array.Remove(&a));  // the later entries move down
  EXPECT_EQ(a.refs, 0);
  ASSERT_EQ(array.GetCount(), 2u);
  EXPECT_EQ(array[0], &b);
  EXPECT_EQ(array[1], &c);

  EXPECT_TRUE(array.Remove(&c));  // the last: nothing moves
  ASSERT_EQ(array.GetCount(), 1u);
  EXPECT_EQ(array[0], &b);
  EXPECT_EQ(array.Find(&c), unsigned(-1));
}

// An observer that unregisters itself when the array lets it go.
TEST_F(InterfaceArrayTest, AReleaseThatComesBackIntoTheArraySeesNoStaleSlot) {
  auto owner = std::make_unique<InterfaceArray<ITestItem>>(8);
  // The callback also runs during owner.reset(), when owner itself is already null, so it has to
  // use this raw pointer.
  InterfaceArray<ITestItem>* array = owner.get();
  array->Add(&a);
  array->Add(&b);
  array->Add(&c);
  std::vector<bool> removedAgain;
  auto unregister = [&](CountingUnknown& self) { removedAgain.push_back(array->Remove(&self)); };
  a.onRelease = unregister;
  b.onRelease = unregister;
  c.onRelease = unregister;

  // The callback calls Remove(&b) again from inside this call. It must find nothing, or b would be
  // released twice.
  EXPECT_TRUE(array->Remove(&b));
  EXPECT_EQ(b.releases, 1);
  EXPECT_EQ(array->GetCount(), 2u);

  array->ReleaseItems(0, 2);
  EXPECT_EQ(a.releases, 1);
  EXPECT_EQ(c.releases, 1);
  // One answer each for b, a and c, false because the entry had left its slot before its Release
  // ran.
  EXPECT_EQ(removedAgain, (std::vector<bool>{false, false, false}));
  a.onRelease = b.onRelease = c.onRelease = nullptr;
  EXPECT_EQ(a.refs, 0);
  EXPECT_EQ(c.refs, 0);

  array->Add(&d);
  d.onRelease = unregister;
  owner.reset();  // the destructor clears in the same order
  EXPECT_EQ(d.releases, 1);
  d.onRelease = nullptr;
}

TEST_F(InterfaceArrayTest, ReleaseItemsOverEmptyOrPartialRanges) {
  InterfaceArray<ITestItem> array(8);
  array.ReleaseItems(0, 0);
  array.ReleaseItems(3, 1);
  array.Add(&a);
  array.Add(&b);
  array.Add(&c);
  array.ReleaseItems(1, 100);  // bounded by the count
  EXPECT_EQ(a.refs, 1);
  EXPECT_EQ(b.refs, 0);
  EXPECT_EQ(c.refs, 0);
  EXPECT_EQ(array[1], nullptr);
  EXPECT_EQ(array.GetCount(), 3u);  // the count is the caller's business
  // Slots 1 and 2 are null by now, so RemoveAll has to skip them and release only a.
  array.RemoveAll();
  EXPECT_EQ(a.refs, 0);
  EXPECT_EQ(array.GetCount(), 0u);
}

}  // namespace
