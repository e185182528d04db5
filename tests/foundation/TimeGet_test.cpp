// The date and time parser facet, over the classic locale's names.
#include "foundation/TimeGet.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>

namespace {

using State = std::ios_base::iostate;
// The error state is a set of bits, so a case can expect kEof | kFail together; kGood is zero.
constexpr State kGood = std::ios_base::goodbit;
constexpr State kEof = std::ios_base::eofbit;
constexpr State kFail = std::ios_base::failbit;

// A locale whose only change is its date order, as the source of a parser.
struct OrderOf : std::time_get<wchar_t> {
  // The base class is built with its default reference count of 0, which lets the locale that
  // holds the facet delete it.
  explicit OrderOf(dateorder order) : order(order) {}
  dateorder do_date_order() const override { return order; }
  dateorder order;
};

std::locale Named(std::time_base::dateorder order) {
  // The locale takes ownership of the new facet. Everything else, month and weekday names
  // included, stays classic.
  return std::locale(std::locale::classic(), new OrderOf(order));
}

// Runs one of the parser's operations over text; the rest of the input is
// what was left unread.
struct Parse {
  State err = kGood;
  // Starts as all zeros, so a field that the parser did not store compares as 0.
  std::tm tm{};
  std::wstring rest;
};

// The date order reaches the parser through its own locale, while the decimal point is set only in
// the stream's locale. A result that depends on the decimal point therefore shows that the parser
// asks the stream for it.
template <class Op>
Parse RunParser(const std::wstring& text, Op op, std::tm start = {}, wchar_t decimalPoint = L'.',
          std::time_base::dateorder order = std::time_base::mdy, wchar_t dateSeparator = L'.') {
  struct Point : std::numpunct<wchar_t> {
    explicit Point(wchar_t c) : c(c) {}
    wchar_t do_decimal_point() const override { return c; }
    wchar_t c;
  };
  WYK::time_getEx parser(Named(order), dateSeparator, 1);
  std::wistringstream in(text);
  in.imbue(std::locale(std::locale::classic(), new Point(decimalPoint)));
  Parse p;
  p.tm = start;
  auto it = op(parser, std::istreambuf_iterator<wchar_t>(in), std::istreambuf_iterator<wchar_t>(), in, p.err, &p.tm);
  // The parser returns the position where it stopped, so what follows shows exactly how much it
  // consumed, on failure too.
  for (; it != std::istreambuf_iterator<wchar_t>(); ++it) p.rest += *it;
  return p;
}

Parse Year(const std::wstring& text) {
  return RunParser(text, [](auto& f, auto b, auto e, auto& io, auto& err, auto* t) { return f.get_year(b, e, io, err, t); });
}

Parse Time(const std::wstring& text, int mday, wchar_t decimalPoint = L'.') {
  std::tm start{};
  // The day goes in as a condition, not as an expected result: 25:30:00 is accepted as a duration
  // with day 0 and fails with day 1.
  start.tm_mday = mday;
  return RunParser(
      text, [](auto& f, auto b, auto e, auto& io, auto& err, auto* t) { return f.get_time(b, e, io, err, t); }, start,
      decimalPoint);
}

Parse Date(const std::wstring& text, std::time_base::dateorder order) {
  return RunParser(
      text, [](auto& f, auto b, auto e, auto& io, auto& err, auto* t) { return f.get_date(b, e, io, err, t); }, {},
      L'.', order);
}

// Values 0 to 34 mean 2000 to 2034, so 34 becomes 134. Values 35 to 135 are taken as tm_year
// directly, and 1900 to 2035 have 1900 taken off. Anything between or beyond fails, as 136, 1899
// and 2036 show. The value decides, not the number of digits: 0034 gives 134 too.
TEST(TimeGet, Years) {
  struct Case {
    const wchar_t* text;
    State err;
    int year;  // tm_year
  } cases[] = {
      {L"34", kEof, 134},    {L"35", kEof, 35},      {L"135", kEof, 135},  {L"136", kEof | kFail, 0},
      {L"1899", kEof | kFail, 0}, {L"1900", kEof, 0}, {L"2035", kEof, 135}, {L"2036", kEof | kFail, 0},
      {L"0", kEof, 100},     {L"0034", kEof, 134},   {L"+35", kEof, 35},   {L"-1", kEof | kFail, 0},
      {L"99 x", kGood, 99},  {L"x", kFail, 0},       {L"", kEof | kFail, 0},
  };
  for (const Case& c : cases) {
    // Copying character by character narrows the text correctly because the cases are plain ASCII.
    SCOPED_TRACE(testing::Message() << "'" << std::string(c.text, c.text + std::wcslen(c.text)) << "'");
    const Parse p = Year(c.text);
    EXPECT_EQ(p.err, c.err);
    // A failure leaves 0, but so does the valid year 1900; only the state above tells them apart.
    EXPECT_EQ(p.tm.tm_year, c.year);
  }
}

// What follows the second number decides its meaning: a colon or the end of input makes the pair
// hours and minutes, the decimal point makes it minutes and seconds. This is why 75:34.5 passes
// with 75 minutes. The hour is judged only after the second number, so 25:30:00 with day 1 fails
// with ":00" left over. A failed parse stores no field.
TEST(TimeGet, Times) {
  struct Case {
    const wchar_t* text;
    int mday;
    State err;
    int h, m, s;
    const wchar_t* rest;
  } cases[] = {
      {L"25:30:00", 0, kEof, 25, 30, 0, L""},        // a duration has no upper limit
      {L"25:30:00", 1, kFail, 0, 0, 0, L":00"},
      {L"12:34.5", 1, kGood, 0, 12, 34, L".5"},       // minutes and seconds, the point left unread
      {L"75:34.5", 1, kGood, 0, 75, 34, L".5"},
      {L"12:34", 1, kEof, 12, 34, 0, L""},
      {L"24:00", 0, kEof | kFail, 0, 0, 0, L""},     // at the end, hours above 23 fail
      {L"1:02:03", 1, kEof, 1, 2, 3, L""},
      {L"23:59:59 x", 1, kGood, 23, 59, 59, L" x"},
      {L"12:60:00", 1, kFail, 0, 0, 0, L":00"},
      {L"12:30:60", 1, kEof | kFail, 0, 0, 0, L""},
      {L"12-30", 1, kFail, 0, 0, 0, L"-30"},
      {L"12:30 x", 1, kFail, 0, 0, 0, L" x"},
      {L"-1:00:00", 0, kFail, 0, 0, 0, L":00:00"},
      {L"007:08:09", 1, kEof, 7, 8, 9, L""},
  };
  for (const Case& c : cases) {
    // The pointer difference is the index of the case, counted from 0.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    const Parse p = Time(c.text, c.mday);
    EXPECT_EQ(p.err, c.err);
    EXPECT_EQ(p.tm.tm_hour, c.h);
    EXPECT_EQ(p.tm.tm_min, c.m);
    EXPECT_EQ(p.tm.tm_sec, c.s);
    EXPECT_EQ(p.rest, c.rest);
  }
  // The decimal point is the stream's.
  const Parse p = Time(L"12:34,5", 1, L',');
  // The same text shape as 12:34.5 above, with the comma now ending the seconds and left unread.
  EXPECT_EQ(p.tm.tm_min, 12);
  EXPECT_EQ(p.tm.tm_sec, 34);
  EXPECT_EQ(p.rest, L",5");
}

TEST(TimeGet, Dates) {
  using B = std::time_base;
  // Months count from 0 and years from 1900, so December 2020 is 11 and 120. A date that fails
  // leaves all three fields at 0, even when the first two were valid, as with 12/25/1850. That
  // case also reports the end of input because the bad field is the last; 13/25/2020 fails
  // earlier, without it.
  struct Case {
    const wchar_t* text;
    B::dateorder order;
    State err;
    int mday, mon, year;
  } cases[] = {
      {L"12/25/2020", B::mdy, kEof, 25, 11, 120},
      {L"12/25/2020", B::no_order, kEof, 25, 11, 120},
      {L"25.12.99", B::dmy, kEof, 25, 11, 99},         // the user's separator
      {L"25 : 12 , 34", B::dmy, kEof, 25, 11, 134},    // blanks around one separator
      {L"2020/12/25", B::ymd, kEof, 25, 11, 120},
      {L"2020/25/12", B::ydm, kEof, 25, 11, 120},
      {L"Dec 25, 2020", B::dmy, kEof, 25, 11, 120},    // a name first: month-day-year
      {L"December 25 2020 x", B::mdy, kGood, 25, 11, 120},
      {L"25 Dec 2020", B::dmy, kEof, 25, 11, 120},
      {L"25 Dec 2020", B::mdy, kFail, 0, 0, 0},        // a name second fails for month-day-year
      {L"2020 Dec 25", B::ydm, kEof, 25, 11, 120},     // year-day-month becomes year-month-day
      {L"2020 25 Dec", B::ydm, kEof, 25, 11, 120},
      {L"2020 12 Dec", B::ymd, kEof | kFail, 0, 0, 0}, // a name third only for year-day-month
      {L"12 25 Dec", B::mdy, kEof | kFail, 0, 0, 0},
      {L"12/25", B::mdy, kEof | kFail, 0, 0, 0},       // ends before the third field
      {L"12/25/", B::mdy, kEof | kFail, 0, 0, 0},
      {L"13/25/2020", B::mdy, kFail, 0, 0, 0},
      {L"12/32/2020", B::mdy, kFail, 0, 0, 0},
      {L"12/0/2020", B::mdy, kFail, 0, 0, 0},
      {L"12/25/1850", B::mdy, kEof | kFail, 0, 0, 0},
      {L"12//25/2020", B::mdy, kFail, 0, 0, 0},        // one separator only
      {L"dec 25 2020", B::mdy, kFail, 0, 0, 0},        // names match with case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    // Two-digit years follow the same rule as in the year test, so 34 gives 134 and 99 stays 99.
    const Parse p = Date(c.text, c.order);
    EXPECT_EQ(p.err, c.err);
    EXPECT_EQ(p.tm.tm_mday, c.mday);
    EXPECT_EQ(p.tm.tm_mon, c.mon);
    EXPECT_EQ(p.tm.tm_year, c.year);
  }
}

TEST(TimeGet, NamesAndDateOrder) {
  auto weekday = [](auto& f, auto b, auto e, auto& io, auto& err, auto* t) { return f.get_weekday(b, e, io, err, t); };
  auto month = [](auto& f, auto b, auto e, auto& io, auto& err, auto* t) { return f.get_monthname(b, e, io, err, t); };
  // Weekdays count from Sunday as 0 and months from January as 0. A text may stop anywhere between
  // the short and the full name: "Mond" is Monday and "Sept" is month 8. "Mo" ends before the
  // short name is complete, so it reports both end and failure. A wrong first character consumes
  // nothing.
  struct Case {
    const wchar_t* text;
    bool isWeekday;
    State err;
    int value;
    const wchar_t* rest;
  } cases[] = {
      {L"Monday", true, kEof, 1, L""},  {L"Mon 5", true, kGood, 1, L" 5"}, {L"Sunday", true, kEof, 0, L""},
      {L"Mond", true, kEof, 1, L""},    {L"Mo", true, kEof | kFail, 0, L""}, {L"monday", true, kFail, 0, L"monday"},
      {L"March", false, kEof, 2, L""},  {L"Mar", false, kEof, 2, L""},    {L"May.", false, kGood, 4, L"."},
      {L"Sept", false, kEof, 8, L""},   {L"Xyz", false, kFail, 0, L"Xyz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    // The two lambdas have different types, so the choice is made between two calls rather than
    // between two operations.
    const Parse p = c.isWeekday ? RunParser(c.text, weekday) : RunParser(c.text, month);
    EXPECT_EQ(p.err, c.err);
    EXPECT_EQ(c.isWeekday ? p.tm.tm_wday : p.tm.tm_mon, c.value);
    EXPECT_EQ(p.rest, c.rest);
  }
  // The order must come from the locale given to the constructor. The classic case is compared
  // with the library's own facet, so no particular order is assumed.
  EXPECT_EQ(WYK::time_getEx(Named(std::time_base::ydm), L'/', 1).date_order(), std::time_base::ydm);
  EXPECT_EQ(WYK::time_getEx(std::locale::classic(), L'/', 1).date_order(),
            std::use_facet<std::time_get<wchar_t>>(std::locale::classic()).date_order());
}

}  // namespace
