// The self-test base: running tests, keeping the outcome of the last one, and
// nothing a test throws crossing RunTest.
#include "framework/UnitTestBase.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/XWYK.h"

namespace {

// Takes over the caller's reference: the characters are copied before the string is released, so
// it must not be used afterwards. A null string and an empty one both give L"".
std::wstring Text(IWYKString* s) {
  std::wstring t = s && s->Length() > 0 ? std::wstring(s->GetChars(), std::size_t(s->Length())) : L"";
  if (s) s->Release();
  return t;
}

class Tests final : public UnitTestBase {
 public:
  int setUps = 0;
  int tearDowns = 0;
  bool failSetUp = false;

 protected:
  // The order fixes the indexes 0 to 4 that the tests below use, and the last argument is the
  // timeout that GetTimeout reads back.
  void AddTests(LONG, LONG, void*) override {
    AddTest([] {}, L"passes", 1.0);
    AddTest([] { throw UnitTestException(L"value off"); }, L"fails", 2.0);
    AddTest([] { throw std::runtime_error("broken"); }, L"throws", 3.0);
    // Adding an empty function is accepted; it throws only when it is called, so the failure shows
    // up in RunTest.
    AddTest(boost::function<void()>(), L"empty", 4.0);
    AddTest([] { throw XWYK(E_OUTOFMEMORY); }, L"throws XWYK", 5.0);
  }
  void SetAuthor() override { m_author = L"someone"; }
  void SetUp() override {
    ++setUps;
    if (failSetUp) throw UnitTestException(L"no fixture");
  }
  void TearDown() override { ++tearDowns; }
};

struct UnitTestBaseTest : ::testing::Test {
  UnitTestBaseTest() {
    // The member initializer has already made the object, so the body can take the reference that
    // the destructor gives back. The tests must be collected before one can be run by index.
    tests->AddRef();
    tests->CollectTests(0, 0, nullptr);
  }
  ~UnitTestBaseTest() override { tests->Release(); }

  // passed flag and message of the last run.
  std::pair<bool, std::wstring> Outcome() {
    VARIANT_BOOL passed = 0;
    IWYKString* message = nullptr;
    EXPECT_EQ(tests->GetResult(&passed, &message), S_OK);
    return {passed == VARIANT_TRUE, Text(message)};
  }
  Tests* tests = new Tests;
};

TEST_F(UnitTestBaseTest, OutcomeOfEachKindOfTest) {
  // A UnitTestException is a verdict, so RunTest answers S_OK with the passed flag off; other
  // exceptions give E_FAIL. TearDown runs only when the test's body returns normally, hence 1 for
  // passes and 0 for the rest.
  struct Case {
    int index;
    HRESULT result;
    bool passed;
    std::wstring message;
    int tearDowns;
  } cases[] = {
      {0, S_OK, true, L"", 1},
      {1, S_OK, false, L"value off", 0},
      {2, E_FAIL, false, L"broken", 0},
      {3, E_FAIL, false, L"call to empty boost::function", 0},
      {0, S_OK, true, L"", 1},  // a pass after failures clears the message
  };
  for (const Case& c : cases) {
    tests->tearDowns = 0;
    EXPECT_EQ(tests->RunTest(c.index), c.result) << c.index;
    EXPECT_EQ(Outcome(), std::make_pair(c.passed, c.message)) << c.index;
    EXPECT_EQ(tests->tearDowns, c.tearDowns) << c.index;
  }
  EXPECT_EQ(tests->RunTest(4), E_FAIL);
  EXPECT_FALSE(Outcome().first);
  // The outcome is read a second time here: GetResult does not use it up.
  EXPECT_FALSE(Outcome().second.empty());
}

TEST_F(UnitTestBaseTest, AFailingSetUpFailsTheTestWithoutRunningIt) {
  tests->failSetUp = true;
  // S_OK because the set-up also fails with a UnitTestException. Test 0 would pass if its body ran
  // and counted, so the failed outcome comes from the set-up alone.
  EXPECT_EQ(tests->RunTest(0), S_OK);
  EXPECT_EQ(Outcome(), std::make_pair(false, std::wstring(L"no fixture")));
  EXPECT_EQ(tests->tearDowns, 0);
}

TEST_F(UnitTestBaseTest, ListOfTests) {
  int count = 0;
  EXPECT_EQ(tests->GetTestCount(nullptr), E_FAIL);
  ASSERT_EQ(tests->GetTestCount(&count), S_OK);
  EXPECT_EQ(count, 5);
  // A second collection replaces the list, so the count stays 5 and does not become 10.
  EXPECT_EQ(tests->CollectTests(0, 0, nullptr), S_OK);  // again: the list is made afresh
  EXPECT_EQ(tests->GetTestCount(&count), S_OK);
  EXPECT_EQ(count, 5);

  IWYKString* name = nullptr;
  ASSERT_EQ(tests->GetTestName(2, &name), S_OK);
  EXPECT_EQ(Text(name), L"throws");
  double seconds = 0;
  EXPECT_EQ(tests->GetTimeout(3, &seconds), S_OK);
  EXPECT_EQ(seconds, 4.0);
  IWYKString* author = nullptr;
  ASSERT_EQ(tests->GetAuthor(&author), S_OK);
  EXPECT_EQ(Text(author), L"someone");
}

TEST_F(UnitTestBaseTest, IndexesOutOfRangeAreRefused) {
  // One good run first, so that the end of the test can show that refused indexes neither call
  // SetUp nor touch the stored outcome.
  EXPECT_EQ(tests->RunTest(0), S_OK);
  IWYKString* name = nullptr;
  double seconds = 0;
  // With five tests the valid indexes are 0 to 4, so -1 and 5 lie just outside either end.
  for (int index : {-1, 5, 1000}) {
    EXPECT_EQ(tests->RunTest(index), E_INVALIDARG);
    EXPECT_EQ(tests->GetTestName(index, &name), E_INVALIDARG);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(tests->GetTimeout(index, &seconds), E_INVALIDARG);
  }
  EXPECT_EQ(tests->setUps, 1);
  EXPECT_TRUE(Outcome().first);  // the last outcome stays
}

}  // namespace
