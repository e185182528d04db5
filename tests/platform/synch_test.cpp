/*
 * Checks that critical sections can be entered again by their owner, keep other threads out and
 * hold their spin counts. Section ties creation and deletion to a scope. Where a test needs a
 * second thread to look at the lock, it joins that thread at once, so the steps run in a fixed
 * order; only the counter test lets threads compete.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/win32/windows.h"

namespace {

struct Section {
  CRITICAL_SECTION cs;
  // EXPECT and not ASSERT, because the fatal form returns from the function and cannot be used in
  // a constructor.
  Section() { EXPECT_TRUE(InitializeCriticalSectionEx(&cs, 4000, 0)); }
  ~Section() { DeleteCriticalSection(&cs); }
};

TEST(CriticalSection, TheOwnerMayEnterAgain) {
  Section s;
  EnterCriticalSection(&s.cs);
  EnterCriticalSection(&s.cs);
  EXPECT_TRUE(TryEnterCriticalSection(&s.cs));
  // Each entry by the owner adds one, TryEnter included. Ownership ends only when the count is
  // back at 0.
  EXPECT_EQ(s.cs.RecursionCount, 3);
  EXPECT_NE(s.cs.OwningThread, 0u);
  LeaveCriticalSection(&s.cs);
  LeaveCriticalSection(&s.cs);
  EXPECT_NE(s.cs.OwningThread, 0u);
  LeaveCriticalSection(&s.cs);
  EXPECT_EQ(s.cs.RecursionCount, 0);
  EXPECT_EQ(s.cs.OwningThread, 0u);
}

TEST(CriticalSection, AnotherThreadWaitsUntilTheOwnerLeavesAsOftenAsItEntered) {
  Section s;
  EnterCriticalSection(&s.cs);
  EnterCriticalSection(&s.cs);
  // Starts as true, so a false afterwards proves that the attempt was made and refused.
  bool entered = true;
  // The attempt needs a thread of its own: the owner would simply enter once more.
  std::thread([&] { entered = TryEnterCriticalSection(&s.cs); }).join();
  EXPECT_FALSE(entered);
  // A leave from a thread that does not own it changes nothing.
  std::thread([&] { LeaveCriticalSection(&s.cs); }).join();
  EXPECT_EQ(s.cs.RecursionCount, 2);
  LeaveCriticalSection(&s.cs);
  std::thread([&] { entered = TryEnterCriticalSection(&s.cs); }).join();
  EXPECT_FALSE(entered);
  LeaveCriticalSection(&s.cs);
  std::thread([&] {
    entered = TryEnterCriticalSection(&s.cs);
    // The same thread has to leave again before it ends, or the section would stay owned.
    if (entered) LeaveCriticalSection(&s.cs);
  }).join();
  EXPECT_TRUE(entered);
}

TEST(CriticalSection, ExcludesOtherThreads) {
  Section s;
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        EnterCriticalSection(&s.cs);
        EnterCriticalSection(&s.cs);
        // Reading and writing are separate steps on a plain long, so a gap in the exclusion would
        // lose increments and leave the total below 8 * 10000.
        long v = counter;
        counter = v + 1;
        LeaveCriticalSection(&s.cs);
        LeaveCriticalSection(&s.cs);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 80000);
}

TEST(CriticalSection, SpinCounts) {
  CRITICAL_SECTION cs;
  // The top bit is not part of the count: only 4000 is stored.
  ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&cs, 0x80000000u | 4000));
  EXPECT_EQ(cs.SpinCount, 4000u);
  // Answers the count that was set before.
  EXPECT_EQ(SetCriticalSectionSpinCount(&cs, 10), 4000u);
  EXPECT_EQ(cs.SpinCount, 10u);
  DeleteCriticalSection(&cs);
  InitializeCriticalSection(&cs);
  EXPECT_EQ(cs.SpinCount, 0u);
  EnterCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  DeleteCriticalSection(&cs);
  EXPECT_FALSE(InitializeCriticalSectionEx(nullptr, 0, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

}  // namespace
