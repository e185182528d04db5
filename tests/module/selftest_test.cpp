// The module's self-test as the host's self-test runner drives it.
#include <gtest/gtest.h>

#include "tests/module/LoadedModule.h"

using modtest::LoadedModule;

namespace {

// A failed assertion in SetUp keeps the test body from running, so the bodies may use test without
// checking it for null. They don't release it.
class SelfTestOfModule : public LoadedModule {
 protected:
  void SetUp() override {
    LoadAndRegister();
    test = SelfTest();
    ASSERT_NE(test, nullptr);
  }
  IUnitTest* test = nullptr;
};

TEST_F(SelfTestOfModule, ListsItsOneTest) {
  for (int collect = 0; collect < 2; ++collect) {  // collecting again doesn't duplicate
    // The tests here collect before they ask by index or run anything.
    EXPECT_EQ(test->CollectTests(0, 0, nullptr), S_OK);
    int count = 0;
    EXPECT_EQ(test->GetTestCount(&count), S_OK);
    EXPECT_EQ(count, 1);
  }
  IWYKString* name = nullptr;
  ASSERT_EQ(test->GetTestName(0, &name), S_OK);
  EXPECT_EQ(modtest::Text(name), L"Oxavent_Document::TestCalculations");
  name->Release();
  double seconds = 0;
  EXPECT_EQ(test->GetTimeout(0, &seconds), S_OK);
  EXPECT_EQ(seconds, 60.0);
  IWYKString* author = nullptr;
  ASSERT_EQ(test->GetAuthor(&author), S_OK);
  EXPECT_FALSE(modtest::Text(author).empty());
  author->Release();
}

// S_OK from RunTest says that the test ran; whether it passed comes from GetResult. The flag
// starts false, so true must have been written. A pass still hands out a string object, empty but
// to be released.
TEST_F(SelfTestOfModule, TheCalculationsPass) {
  ASSERT_EQ(test->CollectTests(0, 0, nullptr), S_OK);
  ASSERT_EQ(test->RunTest(0), S_OK);
  VARIANT_BOOL passed = VARIANT_FALSE;
  IWYKString* message = nullptr;
  ASSERT_EQ(test->GetResult(&passed, &message), S_OK);
  EXPECT_EQ(passed, VARIANT_TRUE);
  EXPECT_EQ(modtest::Text(message), L"");
  message->Release();
}

TEST_F(SelfTestOfModule, AnIndexOutOfRangeIsRefused) {
  ASSERT_EQ(test->CollectTests(0, 0, nullptr), S_OK);
  IWYKString* name = nullptr;
  double seconds = 0;
  // With one test collected, 0 is the sole valid index, and -1 and 1 are its neighbours on either
  // side. The name must stay null on refusal, or there would be a string to release.
  for (int index : {-1, 1}) {
    EXPECT_EQ(test->RunTest(index), E_INVALIDARG);
    EXPECT_EQ(test->GetTestName(index, &name), E_INVALIDARG);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(test->GetTimeout(index, &seconds), E_INVALIDARG);
  }
}

TEST_F(SelfTestOfModule, AnswersOnlyItsInterfaces) {
  IUnknown* unknown = nullptr;
  ASSERT_EQ(test->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(unknown, static_cast<IUnknown*>(test));
  unknown->Release();
  // Starts non-null to show that the refusal clears it. The registry interface belongs to the side
  // that receives tests, not to a test.
  void* other = this;
  EXPECT_EQ(test->QueryInterface(uuidof<IUnitTestRegistry>(), &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
}

}  // namespace
