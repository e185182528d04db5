// The module's self-test object: its interfaces, its one test, and that test
// passing over the real formulas and processor.
#include "engine/OxaventDocumentTest.h"

#include <gtest/gtest.h>

namespace {

// Drives the module's self-test object through IUnitTest as a test runner would: collect, count,
// name, run, then fetch the result. The strings it hands out are turned into std::wstring by a
// helper that also releases them, so each may be passed in only once.
std::wstring Text(IWYKString* s) {
  std::wstring t = s && s->Length() > 0 ? std::wstring(s->GetChars(), std::size_t(s->Length())) : L"";
  if (s) s->Release();
  return t;
}

// Takes one reference for the test's length. The last Release must give 0, so a reference leaked
// by a test body fails here.
struct SelfTest : ::testing::Test {
  SelfTest() { test->AddRef(); }
  ~SelfTest() override { EXPECT_EQ(test->Release(), 0u); }
  Oxavent::Oxavent_Document* test = new Oxavent::Oxavent_Document;
};

TEST_F(SelfTest, AnswersIUnknownAndIUnitTestOnly) {
  IUnitTest* itf = nullptr;
  ASSERT_EQ(test->QueryInterface(uuidof<IUnitTest>(), reinterpret_cast<void**>(&itf)), S_OK);
  EXPECT_EQ(itf, static_cast<IUnitTest*>(test));
  itf->Release();
  // Starts non-null, so the check below proves that the refusal cleared it.
  void* other = this;
  EXPECT_EQ(test->QueryInterface(uuidof<IWYKString>(), &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
}

TEST_F(SelfTest, OneTestThatPasses) {
  ASSERT_EQ(test->CollectTests(0, 0, nullptr), S_OK);
  int count = 0;
  test->GetTestCount(&count);
  ASSERT_EQ(count, 1);
  IWYKString* name = nullptr;
  ASSERT_EQ(test->GetTestName(0, &name), S_OK);
  EXPECT_EQ(Text(name), L"Oxavent_Document::TestCalculations");
  double seconds = 0;
  test->GetTimeout(0, &seconds);
  EXPECT_EQ(seconds, 60.0);

  EXPECT_EQ(test->RunTest(0), S_OK);
  VARIANT_BOOL passed = VARIANT_FALSE;
  IWYKString* message = nullptr;
  ASSERT_EQ(test->GetResult(&passed, &message), S_OK);
  EXPECT_EQ(Text(message), L"");
  EXPECT_EQ(passed, VARIANT_TRUE);
}

// Calls the calculations directly, without RunTest in between.
TEST_F(SelfTest, TheCalculationsDoNotThrow) { EXPECT_NO_THROW(test->TestCalculations()); }

}  // namespace
