/*
 * Writes wide text into an output stream or straight into its buffer, takes the result as a String
 * with str(), and compares the text, the capacity and the rep. The buffer and the strings it gives
 * out can share a rep, so the tests settle when the same rep comes back and when further writing
 * must move to another. Narrow text is converted on insertion and then takes the same path through
 * the buffer.
 */
#include "foundation/StringStream.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <string>

namespace {

using WYK::OStringStream;
using WYK::String;
using WYKString::FieldsOf;

// The stored length counts the terminator, hence the minus one. Building from a count keeps an
// embedded zero visible in comparisons.
std::wstring Text(const String& s) { return std::wstring(s.CStr(), FieldsOf(s.Rep()).length - 1); }

TEST(StringStream, GrowthDoublesWhenThePutAreaIsFull) {
  OStringStream os;
  os << L"123456789";
  unsigned capacity = 0, used = 0;
  os.rdbuf()->DirectAccess(&capacity, &used);
  // Nine characters fill the first put area exactly. The tenth doubles it from 9 to 18, and the
  // String then reports length 11, which is ten characters plus the terminator.
  EXPECT_EQ(capacity, 9u);
  EXPECT_EQ(used, 9u);
  os << L'0';
  os.rdbuf()->DirectAccess(&capacity, &used);
  EXPECT_EQ(capacity, 18u);
  EXPECT_EQ(used, 10u);
  String s = os.str();
  EXPECT_EQ(FieldsOf(s.Rep()).length, 11u);
  EXPECT_EQ(s.Capacity(), 18u);
  EXPECT_EQ(Text(s), L"1234567890");
}

TEST(StringStream, ResultNeverChangesWhenWritingGoesOn) {
  OStringStream os;
  os << L"abc";
  String first = os.str();
  os << L"def";
  String second = os.str();
  EXPECT_EQ(Text(first), L"abc");
  EXPECT_EQ(Text(second), L"abcdef");
  // Had the second write gone on in the first rep, the text already given out would have changed.
  EXPECT_NE(first.Rep(), second.Rep());
  // Taking the text twice without writing gives the same rep.
  String again = os.str();
  EXPECT_EQ(again.Rep(), second.Rep());
  EXPECT_EQ(os.tellp(), std::streampos(6));
}

TEST(StringStream, ResultStaysWhenTheStreamGoesAway) {
  String kept;
  {
    OStringStream os;
    os << 42 << L' ' << std::setprecision(3) << 3.14159;
    kept = os.str();
  }
  EXPECT_EQ(Text(kept), L"42 3.14");
  // The stream's own reference went with it, so the String is the sole holder.
  EXPECT_EQ(FieldsOf(kept.Rep()).refCount, 1);
}

TEST(StringStream, ExistingTextStaysAndWritesGoBehindIt) {
  String start(L"head:");
  WYK::StringStreamBuf buf(start, WYK::StringStreamBuf::kOut);
  std::wostream os(&buf);
  // The put position starts behind the five existing characters; at 0 the write would overwrite
  // "head:".
  EXPECT_EQ(os.tellp(), std::streampos(5));
  os << L"tail";
  EXPECT_EQ(Text(buf.str()), L"head:tail");
  EXPECT_EQ(Text(start), L"head:");
}

TEST(StringStream, LongTextGrowsThroughManyBlocks) {
  OStringStream os;
  std::wstring expected;
  for (int i = 0; i < 1000; ++i) {
    os << i << L',';
    expected += std::to_wstring(i) + L',';
  }
  EXPECT_EQ(Text(os.str()), expected);
}

TEST(StringStream, SeeksWithinTheWrittenText) {
  OStringStream os;
  os << L"abcdef";
  // Position 2 is the 'c', which is overwritten. Without the seek to the end, the '!' would
  // replace the 'd'.
  os.seekp(2);
  os << L'X';
  EXPECT_EQ(os.tellp(), std::streampos(3));
  os.seekp(0, std::ios_base::end);
  os << L'!';
  EXPECT_EQ(Text(os.str()), L"abXdef!");
  // Only seven characters exist, so position 100 is refused.
  os.seekp(100);
  EXPECT_TRUE(os.fail());
}

TEST(StringStream, ReadsBackWhatWasWritten) {
  // One buffer serves both streams, and the reader is attached before anything is written. It must
  // still see the new characters and must stop where the writing stopped.
  WYK::StringStreamBuf buf;
  std::wostream out(&buf);
  std::wistream in(&buf);
  out << L"xy";
  EXPECT_EQ(in.get(), L'x');
  EXPECT_EQ(in.get(), L'y');
  EXPECT_EQ(in.get(), std::wistream::traits_type::eof());
}

TEST(StringStream, ClassicStreamIgnoresTheGlobalLocale) {
  WYK::Automation::ClassicOStringStream os;
  EXPECT_EQ(os.getloc().name(), "C");
  os << 1234567.5;
  EXPECT_EQ(Text(os.str()), L"1.23457e+06");
}

// The narrow-text insertion converts from the ANSI code page; a namespace with
// its own operator<< must still reach it for the module's streams.
namespace own_operators {
// The operator<< for this type hides outer ones from ordinary lookup, so the narrow insertion is
// found only through the namespace of the stream argument.
struct Tag {};
std::wostream& operator<<(std::wostream& os, Tag) { return os << L"tag"; }

std::wstring Insert(const char* text) {
  OStringStream os;
  os << text << Tag{};
  return Text(os.str());
}
std::wstring InsertThroughPlainStream(const char* text) {
  using WYK::operator<<;
  OStringStream os;
  // A std::wostream reference no longer leads lookup into WYK, so here the using-declaration is
  // what makes the converting operator visible.
  std::wostream& plain = os;
  plain << text;
  return Text(os.str());
}
}  // namespace own_operators

TEST(StringStream, NarrowTextIsConvertedFromTheAnsiCodePage) {
  // 0xE4 is a-umlaut and 0x80 the euro sign in Windows-1252.
  EXPECT_EQ(own_operators::Insert("\xE4 \x80 ok"), L"\u00E4 \u20AC oktag");
  EXPECT_EQ(own_operators::InsertThroughPlainStream("\xE4"), L"\u00E4");
  EXPECT_EQ(own_operators::Insert(""), L"tag");
}

TEST(StringStream, NullNarrowTextInsertsNothing) {
  OStringStream os;
  // An error bit set by the null pointer would also suppress the "b" that follows.
  os << "a" << static_cast<const char*>(nullptr) << "b";
  EXPECT_TRUE(os.good());
  EXPECT_EQ(Text(os.str()), L"ab");
}

TEST(StringStream, LongNarrowTextIsConvertedWhole) {
  // The text has 4,194,304 characters, with a different first one, so both ends of the conversion
  // can be checked.
  std::string big(4 << 20, 'q');
  big[0] = '\xE4';
  OStringStream os;
  os << big.c_str();
  String s = os.str();
  ASSERT_EQ(s.GetLength(), int(big.size()));
  EXPECT_EQ(s.CStr()[0], L'\u00E4');
  EXPECT_EQ(s.CStr()[big.size() - 1], L'q');
}

TEST(StringStream, WideStringInsertion) {
  OStringStream os;
  os << String(L"shared") << L'/' << String();
  EXPECT_EQ(Text(os.str()), L"shared/");
}

}  // namespace
