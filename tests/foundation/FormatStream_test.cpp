/*
 * Puts arguments into format texts through OFormatStringStream and compares the finished strings.
 * The tables go through Format, which inserts each argument, closes it with NextArg and takes the
 * result from str() at the end. Tests that need more control drive the stream by hand, to build
 * one argument from several insertions, to make an insertion fail or to watch the reference count
 * of the format text.
 */
#include "foundation/FormatStream.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <string>
#include <vector>

namespace {

using WYK::OFormatStringStream;
using WYK::String;

// Taken by length and not up to the first zero, so a stray zero inside the result would make a
// comparison fail.
std::wstring Text(const String& s) { return std::wstring(s.CStr(), std::size_t(s.GetLength())); }

std::wstring Format(const wchar_t* format, const std::vector<std::wstring>& args) {
  // The braces matter: with round ones this line would declare a function that takes a String
  // named format.
  OFormatStringStream f{String(format)};
  for (const std::wstring& a : args) {
    f << a;
    f.NextArg();
  }
  return Text(f.str());
}

struct Case {
  const wchar_t* format;
  std::vector<std::wstring> args;
  const wchar_t* expected;
};

class FormatCases : public testing::TestWithParam<Case> {};

TEST_P(FormatCases, GivesTheExpectedText) {
  const Case& c = GetParam();
  // The format is printed as a std::wstring because a bare wide pointer would not show its text in
  // the failure message.
  EXPECT_EQ(Format(c.format, c.args), c.expected) << "format: " << testing::PrintToString(std::wstring(c.format));
}

// Some rows fix rules that are easy to break. "%%" shrinks to one sign only if the format has a
// real placeholder: "100%%" stays, "%1%%" gives "50%". A repeated number is filled at its last
// place only, so "%1 and %1" gives " and x". A backslash ends the number, so "%1\0 s" with 5 gives
// "50 s". "%1 %3" with two arguments gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Placeholders, FormatCases,
    testing::Values(
        Case{L"Scale range must lie between %1 and %2.", {L"0", L"10"}, L"Scale range must lie between 0 and 10."},
        Case{L"%2 before %1", {L"a", L"b"}, L"b before a"},
        Case{L"100%%", {}, L"100%%"},
        Case{L"100%%", {L"ignored"}, L"100%%"},
        Case{L"%1%%", {L"50"}, L"50%"},
        Case{L"%1%", {L"50"}, L"50%"},
        Case{L"%%%%%1", {L"x"}, L"%%x"},
        Case{L"a%b %% %1", {L"x"}, L"ab % x"},
        Case{L"%1 and %1", {L"x"}, L" and x"},
        Case{L"%1\\0 s", {L"5"}, L"50 s"},
        Case{L"%0 %x %1", {L"y"}, L"%0 %x y"},
        Case{L"%1 %3", {L"a", L"b", L"c"}, L"a c"},
        Case{L"%1 %3", {L"a", L"b"}, L""},
        Case{L"no placeholders", {}, L"no placeholders"},
        Case{L"", {}, L""},
        Case{L"%1", {L""}, L""},
        Case{L"[%1][%2]", {L"", L"z"}, L"[][z]"},
        Case{L"%20|%1", {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10", L"11", L"12", L"13", L"14",
                         L"15", L"16", L"17", L"18", L"19", L"20"},
             L"20|1"},
        Case{L"tail %1 has 5%%", {L"x"}, L"tail x has 5%"}));

// Numbers outside 1 to 20 would index past the argument map; they are literal
// text and change nothing else.
INSTANTIATE_TEST_SUITE_P(
    OutOfRangeNumbers, FormatCases,
    testing::Values(Case{L"%1 %21", {L"x"}, L"x %21"},
                    Case{L"%-3 %1", {L"x"}, L"%-3 x"},
                    Case{L"%-1", {}, L"%-1"},
                    Case{L"%99999999999999999999 %1", {L"x"}, L"%99999999999999999999 x"},
                    Case{L"%25\\x", {}, L"%25\\x"}));

TEST(FormatStream, PlaceholdersBeyondTheTwentiethAreLiteral) {
  std::wstring format;
  std::vector<std::wstring> args;
  std::wstring expected;
  for (int i = 1; i <= 20; ++i) {
    format += L"%" + std::to_wstring(i) + L" ";
    args.push_back(L"a" + std::to_wstring(i));
    expected += args.back() + L" ";
  }
  // The limit is on the number of placeholders as well as on their values: 1 and 2 are in range,
  // but twenty places are already taken.
  format += L"%1 %2";
  expected += L"%1 %2";
  EXPECT_EQ(Format(format.c_str(), args), expected);
}

TEST(FormatStream, ArgumentsAreRenderedByStreamInsertion) {
  OFormatStringStream f(String(L"Value must be in range %1 to %2."));
  // Manipulators and insertions up to the next NextArg build one argument. Here 0.5 becomes 0.50,
  // and further down 12, a point and "5" join into 12.5.
  f << std::fixed << std::setprecision(2) << 0.5;
  f.NextArg();
  f << 12 << L'.' << "5";
  f.NextArg();
  EXPECT_EQ(Text(f.str()), L"Value must be in range 0.50 to 12.5.");
}

TEST(FormatStream, ExtraNextArgCallsChangeNothing) {
  OFormatStringStream f(String(L"<%1>"));
  f << L"a";
  f.NextArg();
  // Closes a second argument that no placeholder asks for; it must neither appear nor disturb the
  // first.
  f << L"b";
  f.NextArg();
  EXPECT_EQ(Text(f.str()), L"<a>");
}

TEST(FormatStream, ResultIsAvailableWithoutArguments) {
  OFormatStringStream f(String(L"plain 100%% text"));
  EXPECT_EQ(Text(f.str()), L"plain 100%% text");
  // The second call gives the same text, so str() does not use up the stream's state.
  EXPECT_EQ(Text(f.str()), L"plain 100%% text");
}

TEST(FormatStream, FormatTextIsSharedNotCopied) {
  String format(L"%1!");
  {
    OFormatStringStream f(format);
    // One reference is the local string's and one the stream's. The block ends before the next
    // check so that the stream's destructor has given its own back.
    EXPECT_EQ(WYKString::FieldsOf(format.Rep()).refCount, 2);
  }
  EXPECT_EQ(WYKString::FieldsOf(format.Rep()).refCount, 1);
}

TEST(FormatStream, LongArgumentsAreCopiedWhole) {
  std::wstring big(5000, L'x');
  // The long argument is inserted first but placed last, so its whole range has to be found again
  // after the short one.
  EXPECT_EQ(Format(L"[%2|%1]", {big, L"y"}), L"[y|" + big + L"]");
}

// A failed insertion leaves the argument stream failed (tellp answers -1); the
// arguments around it must keep their texts and the failure must show.
TEST(FormatStream, FailedInsertionGivesAnEmptyArgument) {
  OFormatStringStream f(String(L"%1-%2-%3"));
  f << L"a";
  f.NextArg();
  // Inserting a null character pointer sets badbit on the stream. The later "c" must still arrive,
  // and bad() must still report the failure at the end.
  f << static_cast<const wchar_t*>(nullptr);
  f.NextArg();
  f << L"c";
  f.NextArg();
  EXPECT_EQ(Text(f.str()), L"a--c");
  EXPECT_TRUE(f.bad());
}

TEST(FormatStream, FailureBeforeTheFirstArgumentDoesNotReadBeforeTheText) {
  OFormatStringStream f(String(L"<%1|%2>"));
  // No earlier argument gives a good position to fall back on here, so the first argument has to
  // come out empty and the second must start at the beginning of the text.
  f << static_cast<const wchar_t*>(nullptr);
  f.NextArg();
  f << L"z";
  f.NextArg();
  EXPECT_EQ(Text(f.str()), L"<|z>");
}

// The narrow-text insertion must be the module's (code-page conversion) even
// when the caller's namespace declares operators of its own.
namespace own_operators {
struct Unit {};
// Name lookup from inside this namespace stops at this operator and does not go on to the
// enclosing ones. The module's narrow-text operator must therefore be found through the type of
// the stream.
std::wostream& operator<<(std::wostream& os, Unit) { return os << L"mL"; }

std::wstring Build() {
  OFormatStringStream f(String(L"%1 %2"));
  // The byte B5 has to come out as U+00B5, and the result of that insertion must still accept this
  // namespace's Unit.
  f << "\xB5" << Unit{};
  f.NextArg();
  f << "caf\xE9";
  f.NextArg();
  return Text(f.str());
}
}  // namespace own_operators

TEST(FormatStream, NarrowArgumentsFromInsideAnotherNamespace) { EXPECT_EQ(own_operators::Build(), L"\u00B5mL caf\u00E9"); }

}  // namespace
