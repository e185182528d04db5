/*
 * Checks the owning pointer, the slot guard and the critical section guard by their effect on
 * counts. The pointer tests use CountingUnknown objects, whose onRelease callback can look at the
 * holder in the middle of a release. The objects are declared before their holders, so they
 * outlive them.
 */
#include "foundation/InterfacePtr.h"

#include <gtest/gtest.h>

#include "foundation/CriticalSectionGuard.h"
#include "tests/foundation/CountingUnknown.h"

namespace {

using testfakes::CountingUnknown;
using testfakes::ITestItem;

TEST(ReleaseInterfacePtr, HoldsOneReference) {
  CountingUnknown a(1), b(2);
  {
    // The objects start with a count of 0, and each holder adds one. Moving from q passes its
    // reference on without a change, so the block ends with p and moved holding the two references
    // to a.
    ReleaseInterfacePtr<ITestItem> p(&a);
    EXPECT_EQ(a.refs, 1);
    ReleaseInterfacePtr<ITestItem> q(p);
    EXPECT_EQ(a.refs, 2);
    q = &b;
    EXPECT_EQ(a.refs, 1);
    EXPECT_EQ(b.refs, 1);
    q = p;
    EXPECT_EQ(b.refs, 0);
    EXPECT_EQ(a.refs, 2);
    ReleaseInterfacePtr<ITestItem> moved(std::move(q));
    EXPECT_EQ(a.refs, 2);
    EXPECT_FALSE(q);
  }
  EXPECT_EQ(a.refs, 0);
  EXPECT_EQ(a.releases, a.addRefs);
}

TEST(ReleaseInterfacePtr, AssigningTheHeldPointerAddsBeforeItReleases) {
  CountingUnknown a;
  bool wentToZero = false;
  a.onRelease = [&](CountingUnknown& self) { wentToZero = wentToZero || self.refs == 0; };
  ReleaseInterfacePtr<ITestItem> p(&a);
  // Adding first takes the count from 1 to 2 and back to 1. Releasing first would touch 0, where a
  // real object would destroy itself.
  p = p.Get();
  EXPECT_FALSE(wentToZero);
  EXPECT_EQ(a.refs, 1);
  // p's destructor will take the count to zero rightly, so the watch ends before that.
  a.onRelease = nullptr;
}

TEST(ReleaseInterfacePtr, ReleaseEmptiesTheSlotFirst) {
  CountingUnknown a;
  ReleaseInterfacePtr<ITestItem> p(&a);
  ITestItem* seen = &a;
  // seen starts as a non-null pointer, so finding null proves both that the callback ran and that
  // p was empty by then.
  a.onRelease = [&](CountingUnknown&) { seen = p.Get(); };
  p.Release();
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(a.refs, 0);
  a.onRelease = nullptr;
}

// A call that returns an interface with one reference.
HRESULT GetItem(ITestItem** out, ITestItem* what) {
  what->AddRef();
  *out = what;
  return S_OK;
}

TEST(ReleaseInterfacePtr, OutAttachAndDetach) {
  CountingUnknown a, b;
  ReleaseInterfacePtr<ITestItem> p;
  GetItem(p.Out(), &a);
  EXPECT_EQ(a.refs, 1);
  GetItem(p.Out(), &b);  // the old reference goes first
  EXPECT_EQ(a.refs, 0);
  // Detach gives its reference to raw without releasing it, and Attach takes it back without
  // adding one, so b stays at 1 throughout.
  ITestItem* raw = p.Detach();
  EXPECT_EQ(raw, &b);
  EXPECT_EQ(b.refs, 1);
  p.Attach(raw);
  EXPECT_EQ(b.refs, 1);
  p.Release();
  EXPECT_EQ(b.refs, 0);
}

TEST(ReleaseInterfacePtrRef, ReleasesAndEmptiesTheSlotItWatches) {
  CountingUnknown a;
  ITestItem* slot = nullptr;
  {
    // The guard is made while the slot is still null. It must look at the slot when it ends, not
    // when it is built, to release what the call put there.
    ReleaseInterfacePtrRef<ITestItem> guard(&slot);
    GetItem(&slot, &a);
  }
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(a.refs, 0);
  {
    ReleaseInterfacePtrRef<ITestItem> guard(&slot);
    GetItem(&slot, &a);
    guard.Dismiss();
  }
  EXPECT_EQ(a.refs, 1);
  // After Dismiss the reference is the caller's again, so it is released by hand.
  slot->Release();
}

TEST(CriticalSectionGuard, LeavesOnce) {
  CRITICAL_SECTION cs;
  ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&cs, 4000));
  // This outer entry makes a surplus leave visible: the guard raises the count to 2, and a second
  // leave, by call or by destructor, would take it below 1.
  EnterCriticalSection(&cs);
  {
    CriticalSectionGuard guard(&cs);
    EXPECT_EQ(cs.RecursionCount, 2);
    guard.Leave();
    EXPECT_EQ(cs.RecursionCount, 1);
    guard.Leave();
    EXPECT_EQ(cs.RecursionCount, 1);
  }
  EXPECT_EQ(cs.RecursionCount, 1);
  LeaveCriticalSection(&cs);
  EXPECT_EQ(cs.OwningThread, 0u);
  DeleteCriticalSection(&cs);
}

}  // namespace
