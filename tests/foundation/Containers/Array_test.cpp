/*
 * Checks the rule that picks the next capacity, and how CIArray applies it when appending and
 * after its size was set by hand. The entries are addresses of local ints, so the arrays use the
 * policy that never calls delete.
 */
#include "foundation/Containers/Array.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/Containers/CIArray.h"

namespace {

TEST(ArrayGrowth, FollowsTheRule) {
  struct Case {
    unsigned capacity, step;
    bool byHalf;
    unsigned next;
  } cases[] = {
      {8, 8, true, 12}, {12, 8, true, 18}, {18, 8, true, 27}, {0, 8, true, 8},
      {1, 8, true, 8},  {3, 8, true, 8},   {8, 8, false, 16}, {0, 8, false, 8},
      {1, 0, true, 2},  // never stays put
      {0, 0, true, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextArrayCapacity(c.capacity, c.step, c.byHalf), c.next) << c.capacity << " " << c.step;
  // 0xFFFFFFFF + 8 would wrap to 7, a block far too small for the entries it has to take over.
  EXPECT_THROW(NextArrayCapacity(0xFFFFFFFFu, 8, false), std::length_error);
}

TEST(ArrayGrowth, AppendingGrowsAFullBlock) {
  CIArray<int, CIArray_NeverCallDeleteAtRuntime<int>> a(8, 8, true, true);
  int values[30];
  std::vector<unsigned> capacities;
  for (int& v : values) {
    a.Add(&v);
    capacities.push_back(a.GetCapacity());
  }
  EXPECT_EQ(capacities[7], 8u);
  EXPECT_EQ(capacities[8], 12u);
  EXPECT_EQ(capacities[12], 18u);
  EXPECT_EQ(capacities[18], 27u);
  // 27 + 27 / 2 = 27 + 13 = 41.
  EXPECT_EQ(capacities[27], 41u);
  for (unsigned i = 0; i < 30; ++i) EXPECT_EQ(a[i], &values[i]);

  CIArray<int, CIArray_NeverCallDeleteAtRuntime<int>> stepwise(0, 8, true, false);
  for (int& v : values) stepwise.Add(&v);
  EXPECT_EQ(stepwise.GetCapacity(), 32u);
}

TEST(ArraySetSize, KeepsTheEntriesAndRefusesToDropAny) {
  CIArray<int, CIArray_NeverCallDeleteAtRuntime<int>> a(8);
  int x = 1, y = 2;
  a.Add(&x);
  a.Add(&y);
  a.SetSize(3);
  EXPECT_EQ(a.GetCapacity(), 3u);
  EXPECT_EQ(a.GetCount(), 2u);
  EXPECT_EQ(a[1], &y);
  a.SetSize(2);
  EXPECT_EQ(a[0], &x);
  EXPECT_THROW(a.SetSize(1), std::invalid_argument);
  EXPECT_EQ(a.GetCapacity(), 2u);
  EXPECT_EQ(a.GetCount(), 2u);
  a.Add(&x);  // grows again from the exact size
  // Half growth from 2 gives only 3, which the step raises to 8.
  EXPECT_EQ(a.GetCapacity(), 8u);
}

}  // namespace
