/*
 * Checks how WYK::LoadResourceString finds a string table entry, which language it prefers, and
 * how BrandingTable rewrites product words in the loaded text. Load fetches an entry from the test
 * executable's own table and returns it as a std::wstring for comparison. The Branding cases work
 * on the table directly, both the process-wide Instance and one built with its own pairs.
 */
#include "foundation/ResourceString.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/Branding.h"
#include "platform/owl/application.h"
#include "platform/win32/module.h"
#include "platform/win32/resources.h"

namespace {

using WYK::BrandingTable;
using WYK::String;

// Uses the stored length, so a wrong length or an embedded null shows up in the comparison.
std::wstring Text(const String& s) { return std::wstring(s.CStr(), std::size_t(s.GetLength())); }

// The binary that holds this test's string table: the test executable.
HINSTANCE Self() { return win32::ModuleFromAddress(reinterpret_cast<const void*>(&Self)); }

// The string starts as "stale", so an empty result proves that an absent entry clears the output.
std::wstring Load(unsigned id, bool substitute, HINSTANCE module = Self()) {
  String s(L"stale");
  WYK::LoadResourceString(s, module, id, substitute);
  return Text(s);
}

// String tables are stored in blocks of 16, numbered id / 16 + 1. The last id gives block 65537,
// which does not fit a 16-bit resource number; cut to 16 bits it would become block 1.
TEST(ResourceString, EntriesAndAbsentOnes) {
  EXPECT_EQ(Load(3004, false), L"Only in English");
  EXPECT_EQ(Load(0, true), L"");
  EXPECT_EQ(Load(3003, true), L"");   // length 0 counts as absent
  EXPECT_EQ(Load(3010, true), L"");   // never defined, inside an existing block
  EXPECT_EQ(Load(47000, true), L"");  // no block at all
  EXPECT_EQ(Load(0x10000 * 16, true), L"");
}

// The capacity is the text plus its terminator: 7 + 1 for entry 3002 and 35 + 1 for entry 3000.
TEST(ResourceString, LoadedTextHasTheSizeOfItsEntry) {
  String s;
  WYK::LoadResourceString(s, Self(), 3002, false);
  EXPECT_EQ(s.GetLength(), 7);
  EXPECT_EQ(s.Capacity(), 8u);
  WYK::LoadResourceString(s, Self(), 3000, false);
  EXPECT_EQ(s.Capacity(), 36u);
}

TEST(ResourceString, NullModuleIsTheHostExecutable) {
  EXPECT_EQ(Load(22022, true, nullptr), L"Invalid Value");
}

TEST(ResourceString, EntryOfAnotherLanguageWhenTheUsualOneLacksIt) {
  EXPECT_EQ(Load(3020, false), L"Nur deutsch");
}

TEST(ResourceString, ApplicationLanguageComesFirst) {
  EXPECT_EQ(Load(3002, false), L"English");  // no application object
  // Load is not given this object; constructing it is enough for the loader to use its language.
  OWL::TApplication application(L"test");
  application.SetLangId(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
  EXPECT_EQ(Load(3002, false), L"Deutsch");
  // The fallback works per entry, not per block: a German block that exists but lacks 3004 must
  // not end the search.
  EXPECT_EQ(Load(3004, false), L"Only in English");  // the block lacks the entry in German
  application.SetLangId(MAKELANGID(LANG_FRENCH, SUBLANG_DEFAULT));
  EXPECT_EQ(Load(3002, false), L"English");  // no block in French
  EXPECT_EQ(Load(3020, false), L"Nur deutsch");
}

// Matching is case-sensitive, so the lower-case "tarvik" in entry 3001 stays.
TEST(ResourceString, BrandingReplacesTheProductWords) {
  EXPECT_EQ(Load(3000, true), L"Restart Sovrena and Sovrena");
  EXPECT_EQ(Load(3000, false), L"Restart TARVIKFORWINDOWS and TARVIK");
  EXPECT_EQ(Load(3001, true), L"tarvik stays, Kestrane and Ambrel go");
  EXPECT_EQ(Load(3005, true), L"No product words here.");
}

// With TARVIK first, "TARVIKFORWINDOWS" would turn into "SovrenaFORWINDOWS" and the longer pattern
// could no longer match.
TEST(Branding, TableOrderLongerPatternFirst) {
  const auto& pairs = BrandingTable::Instance().Pairs();
  ASSERT_EQ(pairs.size(), 4u);
  const wchar_t* expected[][2] = {
      {L"TARVIKFORWINDOWS", L"Sovrena"}, {L"TARVIK", L"Sovrena"}, {L"AMBREL", L"Ambrel"}, {L"OEM", L"Kestrane"}};
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(Text(pairs[i].first), expected[i][0]);
    EXPECT_EQ(Text(pairs[i].second), expected[i][1]);
  }
  EXPECT_EQ(&BrandingTable::Instance(), &BrandingTable::Instance());
}

TEST(Branding, SearchResumesAfterEachReplacement) {
  struct Case {
    const wchar_t* text;
    const wchar_t* expected;
  } cases[] = {
      {L"AB", L"-AB-"},  // the replacement holds the pattern: replaced once
      {L"ABAB", L"-AB--AB-"},
      {L"AAB", L"A-AB-"},
      {L"", L""},
      {L"ab", L"ab"},
      {L"xABx", L"y-AB-y"},  // a later pair sees what an earlier one made
      {L"xx", L"yy"},
  };
  // Pairs run in order over the whole text: "xABx" becomes "x-AB-x", then "y-AB-y". Searching
  // again from the start after a replacement would find the AB inside "-AB-" forever.
  BrandingTable table({{String(L"AB"), String(L"-AB-")}, {String(L"x"), String(L"y")}});
  for (const Case& c : cases) {
    String s(c.text);
    table.Apply(s);
    EXPECT_EQ(Text(s), c.expected) << testing::PrintToString(std::wstring(c.text));
  }
}

// Both strings start on the same text, so Apply has to give copy its own before writing.
TEST(Branding, SharedTextIsNotChangedForItsOtherHolders) {
  String original(L"TARVIK");
  String copy(original);
  BrandingTable::Instance().Apply(copy);
  EXPECT_EQ(Text(copy), L"Sovrena");
  EXPECT_EQ(Text(original), L"TARVIK");
}

}  // namespace
