/*
 * Checks the array of pointers whose policy and ownership flag decide what clearing does. By
 * default the entry is deleted and its slot set to null; the policy that never deletes only
 * empties the slot; an array that does not own its entries leaves both alone. ClearRange takes a
 * half-open range and keeps the count, while RemoveAt hands the entry back and closes the gap.
 * WeakInterfaceArray is tested as a non-owning array of interface pointers.
 */
#include "foundation/Containers/CIArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/Containers/WeakInterfaceArray.h"
#include "tests/foundation/CountingUnknown.h"

namespace {

// Counts live instances; optionally looks at its own slot while being deleted.
struct Tracked {
  static inline int live = 0;
  explicit Tracked(int v = 0) : value(v) { ++live; }
  virtual ~Tracked() {
    --live;
    // Runs inside the delete, so it records what other code would find in the slot at that moment.
    if (watch) seenInSlot = (*watch)[slot];
  }
  int value;
  const CIArray<Tracked>* watch = nullptr;
  unsigned slot = 0;
  static inline const Tracked* seenInSlot = nullptr;
};

struct Derived : Tracked {
  static inline int destroyed = 0;
  // Heap memory that would leak, with destroyed left at 0, if the entry were deleted without a
  // virtual destructor.
  std::unique_ptr<std::string> owned = std::make_unique<std::string>("owned");
  ~Derived() override { ++destroyed; }
};

TEST(CIArray, CallDeleteDeletesOnClearingAndLeavesNullSlots) {
  Tracked::live = 0;
  {
    CIArray<Tracked> array(8);
    for (int i = 0; i < 4; ++i) array.Add(new Tracked(i));
    array.Add(nullptr);
    array.Add(new Derived);  // deleted through the virtual destructor
    // Four Tracked and one Derived; the null entry takes a slot but is no instance.
    EXPECT_EQ(Tracked::live, 5);
    array.ClearRange(1, 3);
    EXPECT_EQ(Tracked::live, 3);
    EXPECT_EQ(array[1], nullptr);
    EXPECT_EQ(array[2], nullptr);
    EXPECT_EQ(array[0]->value, 0);
    EXPECT_EQ(array[3]->value, 3);
    EXPECT_EQ(array.GetCount(), 6u);
  }
  EXPECT_EQ(Tracked::live, 0);
  EXPECT_EQ(Derived::destroyed, 1);
}

TEST(CIArray, ClearingEmptiesTheSlotBeforeDeleting) {
  CIArray<Tracked> array(8);
  auto* t = new Tracked(7);
  array.Add(new Tracked(6));
  array.Add(t);
  t->watch = &array;
  t->slot = 1;
  // Set to a non-null value first, so that null afterwards proves the destructor looked and found
  // its slot already empty.
  Tracked::seenInSlot = t;
  array.ClearRange(0, 2);
  EXPECT_EQ(Tracked::seenInSlot, nullptr);
}

TEST(CIArray, ClearRangeOverEmptyRangesDoesNothing) {
  Tracked::live = 0;
  CIArray<Tracked> array(8);
  array.ClearRange(0, 0);
  array.Add(new Tracked);
  array.ClearRange(1, 1);
  // Here the end lies before the start. A length computed as 1 - 2 in unsigned would be
  // 0xFFFFFFFF, so the bounds have to be compared instead.
  array.ClearRange(2, 1);
  array.ClearRange(0, 0);
  EXPECT_EQ(Tracked::live, 1);
  array.ClearRange(0, 50);  // bounded by the count
  EXPECT_EQ(Tracked::live, 0);
}

TEST(CIArray, NeverCallDeleteAndNotOwningLeaveEntriesAlone) {
  Tracked kept(1);
  {
    CIArray<Tracked, CIArray_NeverCallDeleteAtRuntime<Tracked>> array(8);
    array.Add(&kept);
    array.ClearRange(0, 1);
    EXPECT_EQ(array[0], nullptr);  // owned: the slot is emptied, the entry kept
  }
  {
    // The third argument turns ownership off.
    CIArray<Tracked> notOwning(8, 8, false, true);
    notOwning.Add(&kept);
    notOwning.ClearRange(0, 1);
    EXPECT_EQ(notOwning[0], &kept);
  }
  EXPECT_EQ(kept.value, 1);
}

TEST(CIArray, FindAndRemoveAt) {
  CIArray<std::wstring, CIArray_CallDelete<std::wstring>> texts(8);
  texts.Add(new std::wstring(L"a"));
  auto* b = new std::wstring(L"b");
  texts.Add(b);
  texts.Add(new std::wstring(L"c"));
  EXPECT_EQ(texts.Find(b), 1u);
  // Holds the same text as b at another address. Find compares pointers and not contents, so it
  // must not match.
  std::wstring other(L"b");
  EXPECT_EQ(texts.Find(&other), unsigned(-1));
  // RemoveAt does not delete the entry, so the caller becomes its owner.
  std::unique_ptr<std::wstring> taken(texts.RemoveAt(1));
  EXPECT_EQ(taken.get(), b);
  ASSERT_EQ(texts.GetCount(), 2u);
  EXPECT_EQ(*texts[1], L"c");
  EXPECT_EQ(texts.RemoveAt(5), nullptr);
  texts.RemoveAll();
  EXPECT_EQ(texts.GetCount(), 0u);
}

TEST(WeakInterfaceArray, HoldsNoReferencesAndClearingLeavesEntries) {
  testfakes::CountingUnknown a(1), b(2);
  {
    WeakInterfaceArray<testfakes::ITestItem> subjects(8);
    EXPECT_EQ(subjects.GetCapacity(), 8u);
    EXPECT_FALSE(subjects.OwnsEntries());
    subjects.Add(&a);
    subjects.Add(&b);
    subjects.ClearRange(0, 2);
    EXPECT_EQ(subjects[0], &a);
    EXPECT_EQ(subjects[1], &b);
    EXPECT_TRUE(subjects.Remove(&a));
    EXPECT_FALSE(subjects.Remove(&a));
    EXPECT_EQ(subjects[0], &b);
    EXPECT_EQ(subjects.Find(&a), unsigned(-1));
  }
  // These counters only go up, so a sum of 0 rules out even a balanced AddRef and Release pair,
  // which refs would hide.
  EXPECT_EQ(a.addRefs + a.releases + b.addRefs + b.releases, 0);
}

}  // namespace
