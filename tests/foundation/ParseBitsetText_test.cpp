/*
 * Feeds page-style lists such as "1-3,5" to WYK::ParseBitsetText and checks the resulting Bitset
 * both through Test and through the fields of its rep. Parse runs one text and gathers the set
 * bits, the word count and the fill into a Parsed, which the tables of cases then compare. Numbers
 * in the text are one-based and bits are zero-based, so "70" sets bit 69.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ParseBitset.h"

namespace {

using WYK::Bitset;
using WYK::BitsetRep;

struct Parsed {
  std::vector<std::uint32_t> bits;  // every set bit below kMaxBits + 64
  std::uint32_t words;
  // Answers for the bits beyond the stored words: 0 leaves them clear, kAllOnes sets them.
  DWORD fill;
};

Parsed Parse(const wchar_t* text, const wchar_t* separator, const wchar_t* keyword = L"All") {
  Bitset b;
  WYK::ParseBitsetText(b, text, keyword, separator);
  Parsed p{{}, WYK::FieldsOf(b.Rep()).wordCount, WYK::FieldsOf(b.Rep()).fill};
  // Goes 64 bits past kMaxBits so that a nonzero fill shows up in bits as well.
  for (std::uint32_t n = 0; n < BitsetRep::kMaxBits + 64; ++n)
    if (b.Test(n)) p.bits.push_back(n);
  return p;
}

struct Case {
  const wchar_t* text;
  const wchar_t* separator;
  std::vector<std::uint32_t> bits;
  std::uint32_t words;
};

TEST(ParseBitsetText, ListsAndRanges) {
  // Two words are the minimum, and bit 69 needs a third because 69 / 32 is 2. A reversed range is
  // not filled in: "5-3" sets just its two ends, bits 4 and 2. Parsing keeps what it has and stops
  // at the first thing that is neither a number nor the separator, so "2,,3" yields bit 1 alone.
  const Case cases[] = {
      {L"", L",", {}, 2},
      {L"1-3,5", L",", {0, 1, 2, 4}, 2},
      {L"1-3,5", L";", {0, 1, 2}, 2},  // stops at the ","
      {L"1-3;5", L";", {0, 1, 2, 4}, 2},
      {L"0", L",", {1}, 2},
      {L"2", L",", {1}, 2},
      {L"5-3", L",", {2, 4}, 2},
      {L"3-3", L",", {2}, 2},
      {L"1, 2", L",", {0}, 2},  // no white space is skipped
      {L"1, 2", L", ", {0, 1}, 2},
      {L"40", L",", {39}, 2},
      {L"70", L",", {69}, 3},
      {L"3-", L",", {2}, 2},
      {L"x1", L",", {}, 2},
      {L"2,,3", L",", {1}, 2},
      {L"007", L",", {6}, 2},
      {L"30-34", L",", {29, 30, 31, 32, 33}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    const Parsed p = Parse(c.text, c.separator);
    EXPECT_EQ(p.bits, c.bits);
    EXPECT_EQ(p.words, c.words);
    EXPECT_EQ(p.fill, 0u);
  }
}

// The search ignores case and looks at the whole text, so "1,All" selects everything too. The
// words stay at two, and the fill supplies the other bits.
TEST(ParseBitsetText, KeywordAnywhereSelectsEveryBit) {
  for (const wchar_t* text : {L"ALL", L"all pages", L"1,All", L"aLl"}) {
    const Parsed p = Parse(text, L",");
    EXPECT_EQ(p.fill, BitsetRep::kAllOnes);
    EXPECT_EQ(p.bits.size(), BitsetRep::kMaxBits + 64);
    EXPECT_EQ(p.words, 2u);
  }
  EXPECT_EQ(Parse(L"al", L",").bits, (std::vector<std::uint32_t>{}));
}

// A plain substring search finds an empty keyword in every text, which would turn each list into
// "all"; an empty or null keyword must therefore be skipped.
TEST(ParseBitsetText, AnEmptyKeywordNeverMatches) {
  const Parsed p = Parse(L"1-3", L",", L"");
  EXPECT_EQ(p.bits, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(p.fill, 0u);
  EXPECT_EQ(Parse(L"", L",", L"").fill, 0u);
  Bitset b;
  WYK::ParseBitsetText(b, L"2", nullptr, L",");
  EXPECT_TRUE(b.Test(1));
  EXPECT_FALSE(b.Test(0));
}

// Bit numbers stop at kMaxBits; a larger number ends the list where it starts.
TEST(ParseBitsetText, LargeNumbersEndTheList) {
  // 65536 is the last number accepted and lands in bit 65535, which takes the full kMaxWords. In
  // "1-70000" the start is kept and only the end is refused, leaving bit 0.
  const Case cases[] = {
      {L"65536", L",", {65535}, BitsetRep::kMaxWords},
      {L"65537", L",", {}, 2},
      {L"1-70000", L",", {0}, 2},
      {L"2,70000,3", L",", {1}, 2},
      {L"4294967297", L",", {}, 2},  // wraps to 1 in 32 bits
      {L"99999999999999999999", L",", {}, 2},
      {L"65535-65536", L",", {65534, 65535}, BitsetRep::kMaxWords},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    const Parsed p = Parse(c.text, c.separator);
    EXPECT_EQ(p.bits, c.bits);
    EXPECT_EQ(p.words, c.words);
  }
}

// The range 1-64 fills both words exactly, so the ones must come from the words themselves while
// the fill stays 0.
TEST(ParseBitsetText, ResultIsANewUnsharedRep) {
  Bitset b;
  WYK::ParseBitsetText(b, L"1-64", L"All", L",");
  ASSERT_NE(b.Rep(), nullptr);
  EXPECT_EQ(WYK::FieldsOf(b.Rep()).refCount, 1);
  EXPECT_EQ(WYK::FieldsOf(b.Rep()).wordCount, 2u);
  EXPECT_EQ(WYK::WordsOf(b.Rep())[0], 0xFFFFFFFFu);
  EXPECT_EQ(WYK::WordsOf(b.Rep())[1], 0xFFFFFFFFu);
  EXPECT_EQ(WYK::FieldsOf(b.Rep()).fill, 0u);
}

}  // namespace
