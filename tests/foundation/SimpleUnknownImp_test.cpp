/*
 * Checks the reference counting and QueryInterface that SimpleUnknownImp1 and SimpleUnknownImp2
 * give to COM objects with one or two interfaces. One and Two are small objects that count their
 * destructions, so the cases can follow each reference down to the single delete.
 */
#include "foundation/SimpleUnknownImp.h"

#include <gtest/gtest.h>

#include "tests/foundation/CountingUnknown.h"

namespace {

struct ISecond : IUnknown {
  virtual int STDMETHODCALLTYPE Second() = 0;

 protected:
  // Protected, so nobody can delete an object through this interface; Release is the way to end
  // it.
  ~ISecond() = default;
};

}  // namespace
OX_DECLARE_IID(ISecond, "{1C0B6A5E-93E1-4B3C-8F2A-5D7E8A9B0C11}");

namespace {

using testfakes::ITestItem;

struct One final : SimpleUnknownImp1<ITestItem> {
  static inline int destroyed = 0;
  // Holds m_dwRef as the destructor found it, since the object is gone when the test looks.
  static inline LONG countInDestructor = 0;
  ~One() override {
    ++destroyed;
    countInDestructor = m_dwRef;
    // A reference taken and dropped while dying must not delete it again.
    AddRef();
    Release();
  }
  int STDMETHODCALLTYPE Id() override { return 1; }
};

struct Two final : SimpleUnknownImp2<ITestItem, ISecond> {
  static inline int destroyed = 0;
  ~Two() override { ++destroyed; }
  int STDMETHODCALLTYPE Id() override { return 1; }
  int STDMETHODCALLTYPE Second() override { return 2; }
};

// A new object has count 0, so the first AddRef gives 1. The two successful queries raise it to 3;
// the refused one adds nothing and sets p to null.
TEST(SimpleUnknownImp1, CountsFromZeroAndDeletesOnceAtZero) {
  One::destroyed = 0;
  auto* one = new One;
  EXPECT_EQ(one->AddRef(), 1u);
  void* p = nullptr;
  ASSERT_EQ(one->QueryInterface(uuidof<IUnknown>(), &p), S_OK);
  EXPECT_EQ(p, static_cast<ITestItem*>(one));
  ASSERT_EQ(one->QueryInterface(uuidof<ITestItem>(), &p), S_OK);
  EXPECT_EQ(one->QueryInterface(uuidof<ISecond>(), &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(one->Release(), 2u);
  EXPECT_EQ(one->Release(), 1u);
  EXPECT_EQ(one->Release(), 0u);
  EXPECT_EQ(One::destroyed, 1);
  // Release moves the count far below zero before deleting, so the AddRef and Release in ~One go
  // to -1073741822 and back without reaching zero a second time.
  EXPECT_EQ(One::countInDestructor, -1073741823);
}

TEST(SimpleUnknownImp2, AnswersBothInterfacesOnOneCount) {
  Two::destroyed = 0;
  auto* two = new Two;
  ITestItem* first = nullptr;
  ISecond* second = nullptr;
  ASSERT_EQ(two->QueryInterface(uuidof<ITestItem>(), reinterpret_cast<void**>(&first)), S_OK);
  ASSERT_EQ(first->QueryInterface(uuidof<ISecond>(), reinterpret_cast<void**>(&second)), S_OK);
  EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(static_cast<ISecond*>(two)));
  // Each interface base has its own vtable pointer, so the two addresses differ within one object.
  EXPECT_NE(static_cast<void*>(second), static_cast<void*>(first));
  EXPECT_EQ(second->Second(), 2);
  IUnknown* unk = nullptr;
  ASSERT_EQ(second->QueryInterface(uuidof<IUnknown>(), reinterpret_cast<void**>(&unk)), S_OK);
  EXPECT_EQ(static_cast<void*>(unk), static_cast<void*>(first));  // the primary interface
  // The three queries left the count at 3, whichever interface they went through. The four
  // releases below balance it, and just the last one may delete.
  EXPECT_EQ(second->AddRef(), 4u);
  second->Release();
  unk->Release();
  second->Release();
  EXPECT_EQ(Two::destroyed, 0);
  first->Release();
  EXPECT_EQ(Two::destroyed, 1);
}

}  // namespace
