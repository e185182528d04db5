/*
 * Checks an array that stores its elements by value: it grows by moving them to a new block and
 * destroys them on removal and at its own end. SelfAware makes this visible with static counters,
 * reset at the start of its test, and with a pointer to itself. The CArrayCtorInit test covers
 * setting the count directly, where new elements start value-initialised.
 */
#include "foundation/Containers/CArrayCtor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Knows its own address, so a bitwise move of the block would show.
struct SelfAware {
  static inline int live = 0;
  static inline int moves = 0;
  explicit SelfAware(int v) : value(v), self(this) { ++live; }
  SelfAware(const SelfAware& o) : value(o.value), self(this) { ++live; }
  // self takes the new address and not the one in o. A block moved byte by byte would keep the old
  // address, and Intact would return false.
  SelfAware(SelfAware&& o) noexcept : value(o.value), self(this) {
    ++live;
    ++moves;
  }
  // Leaves self and live alone, because the target already exists at its own address and only
  // takes over the value.
  SelfAware& operator=(SelfAware&& o) noexcept {
    value = o.value;
    return *this;
  }
  ~SelfAware() { --live; }
  bool Intact() const { return self == this; }
  int value;
  SelfAware* self;
};

TEST(CArrayCtor, GrowsFromEmptyToStepThenByHalf) {
  CArrayCtor<int> widths(8);
  EXPECT_EQ(widths.GetCapacity(), 0u);
  widths.Add(1);
  EXPECT_EQ(widths.GetCapacity(), 8u);
  for (int i = 2; i <= 9; ++i) widths.Add(i);
  EXPECT_EQ(widths.GetCapacity(), 12u);
  EXPECT_EQ(widths.GetCount(), 9u);
  for (unsigned i = 0; i < 9; ++i) EXPECT_EQ(widths[i], int(i + 1));
}

TEST(CArrayCtor, GrowingMovesElementsAndDestructionDestroysThem) {
  SelfAware::live = 0;
  SelfAware::moves = 0;
  {
    CArrayCtor<SelfAware> a(8);
    for (int i = 0; i < 9; ++i) a.Emplace(i);
    EXPECT_EQ(SelfAware::live, 9);
    EXPECT_EQ(SelfAware::moves, 8);  // one growth, eight elements moved
    for (unsigned i = 0; i < 9; ++i) {
      EXPECT_TRUE(a[i].Intact());
      EXPECT_EQ(a[i].value, int(i));
    }
    a.SetCapacity(30);
    EXPECT_EQ(a.GetCapacity(), 30u);
    EXPECT_EQ(SelfAware::live, 9);
    a.SetCapacity(2);  // below the count: ignored
    EXPECT_EQ(a.GetCapacity(), 30u);
    a.RemoveAt(0);
    EXPECT_EQ(SelfAware::live, 8);
    EXPECT_EQ(a[0].value, 1);
  }
  EXPECT_EQ(SelfAware::live, 0);
}

TEST(CArrayCtor, DestructionFreesWhatElementsOwn) {
  // The sanitizer build reports a leak if the strings are not destroyed.
  CArrayCtor<std::wstring> texts(8);
  for (int i = 0; i < 10; ++i) texts.Add(std::wstring(100, L'x'));
  // unique_ptr cannot be copied, so this also shows that the array works with elements that can
  // only be moved.
  CArrayCtor<std::unique_ptr<int>> owned(8);
  owned.Add(std::make_unique<int>(5));
  EXPECT_EQ(*owned[0], 5);
}

TEST(CArrayCtor, AddingAnOwnElementWhileGrowing) {
  CArrayCtor<std::wstring> texts(8);
  for (int i = 0; i < 8; ++i) texts.Add(std::wstring(50, wchar_t(L'a' + i)));
  ASSERT_EQ(texts.GetCount(), texts.GetCapacity());
  // The argument refers into the full block that this Add replaces. If the old elements were moved
  // out or freed before it was read, the new element would be wrong.
  texts.Add(texts[2]);
  EXPECT_EQ(texts[8], std::wstring(50, L'c'));
}

TEST(CArrayCtorInit, SetCountValueInitialises) {
  CArrayCtorInit<int> a(8);
  a.SetCount(20);
  EXPECT_EQ(a.GetCount(), 20u);
  for (int v : a) EXPECT_EQ(v, 0);
  a[3] = 7;
  a.SetCount(4);
  EXPECT_EQ(a.GetCount(), 4u);
  EXPECT_EQ(a[3], 7);
}

}  // namespace
