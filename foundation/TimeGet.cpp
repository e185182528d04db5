/*
 * Parses dates, times and names from a wide character stream for the standard time_get interface.
 * The constructor collects the day and month names by formatting them with the named locale, and
 * the parsing methods match input against those lists or read plain integers. The input can be
 * read only once, so characters consumed before a failure are not given back. Results go into the
 * caller's tm only after the checks for them have passed, and errors are added to the state bits
 * already set.
 */
#include "foundation/TimeGet.h"

#include <algorithm>
#include <sstream>

namespace WYK {

namespace {

using It = std::istreambuf_iterator<wchar_t>;
using State = std::ios_base::iostate;

enum Field { kDay, kMonth, kYear };

// An optionally signed decimal integer; false when no digit follows. Very long
// runs of digits saturate, far outside every field's range.
bool ReadInt(It& beg, It end, long long& value) {
  bool negative = false;
  if (beg != end && (*beg == L'-' || *beg == L'+')) {
    negative = *beg == L'-';
    ++beg;
  }
  bool digits = false;
  long long v = 0;
  while (beg != end && *beg >= L'0' && *beg <= L'9') {
    // The cap of 2 to the power 40 keeps the next multiplication by ten within 64 bits, however
    // many digits follow.
    v = std::min(v * 10 + (*beg - L'0'), 1LL << 40);
    digits = true;
    ++beg;
  }
  // The value is set even without digits: a lone sign is consumed, gives 0 and returns false.
  value = negative ? -v : v;
  return digits;
}

// tm_year of a year number; false outside 0 to 2035 and for 136 to 1899.
bool YearValue(long long n, int& year) {
  // Examples: 1999 gives 99, 34 gives 134 (2034), 35 gives 35 (1935), and 135 gives 135 (2035).
  if (n < 0 || n > 2035) return false;
  if (n >= 1900) {
    year = int(n - 1900);
  } else if (n < 35) {
    year = int(n + 100);
  } else if (n <= 135) {
    year = int(n);
  } else {
    return false;
  }
  return true;
}

bool Blank(wchar_t c) { return c == L' ' || c == L'\t'; }

void SkipBlanks(It& beg, It end) {
  while (beg != end && Blank(*beg)) ++beg;
}

// Formats one name through the locale's own time_put. The day and year are filled in only to hand
// it a plausible date; the name comes from the weekday or the month.
std::wstring Put(const std::locale& loc, int weekday, int month, char conversion) {
  std::tm tm{};
  tm.tm_wday = weekday;
  tm.tm_mon = month;
  tm.tm_mday = 1;
  tm.tm_year = 100;
  std::wostringstream os;
  os.imbue(loc);
  std::use_facet<std::time_put<wchar_t>>(loc).put(std::ostreambuf_iterator<wchar_t>(os), os, L' ', &tm, conversion);
  return os.str();
}

}  // namespace

time_get::time_get(const std::locale& named, wchar_t dateSeparator, std::size_t refs)
    : std::time_get<wchar_t>(refs),
      m_order(std::use_facet<std::time_get<wchar_t>>(named).date_order()),
      m_dateSeparator(dateSeparator) {
  // Index 0 is Sunday here and January below, as tm counts them, so a matched index can be stored
  // in the tm without conversion. A name whose full and short forms are equal is listed twice with
  // the same index, which does not disturb the match.
  for (int i = 0; i < 7; ++i)
    for (char conversion : {'A', 'a'}) {
      std::wstring text = Put(named, i, 0, conversion);
      if (!text.empty()) m_weekdays.push_back({std::move(text), i});
    }
  for (int i = 0; i < 12; ++i)
    for (char conversion : {'B', 'b'}) {
      std::wstring text = Put(named, 0, i, conversion);
      if (!text.empty()) m_months.push_back({std::move(text), i});
    }
}

namespace {

// Consumes, character by character with case, as long as some name goes on
// with the input; the longest name spelled out is the match (-1: none).
template <class Names>
int MatchName(It& beg, It end, const Names& names) {
  // With "June 5" the match is recorded at "Jun", again at "June", and the blank ends the loop.
  // With "Janu 5" the "u" is consumed as well, because "January" could still follow, and the
  // result stays that of "Jan".
  std::wstring read;
  int best = -1;
  while (beg != end) {
    const std::wstring next = read + wchar_t(*beg);
    const bool goesOn = std::any_of(names.begin(), names.end(),
                                    [&](const auto& n) { return n.text.compare(0, next.size(), next) == 0; });
    if (!goesOn) break;
    read = next;
    ++beg;
    for (const auto& n : names)
      if (n.text == read) best = n.index;
  }
  return best;
}

}  // namespace

std::time_base::dateorder time_get::do_date_order() const { return m_order; }

time_get::iter_type time_get::do_get_year(iter_type beg, iter_type end, std::ios_base&, State& err,
                                          std::tm* t) const {
  long long n = 0;
  int year = 0;
  if (!ReadInt(beg, end, n) || !YearValue(n, year))
    err |= std::ios_base::failbit;
  else
    t->tm_year = year;
  if (beg == end) err |= std::ios_base::eofbit;
  return beg;
}

time_get::iter_type time_get::do_get_time(iter_type beg, iter_type end, std::ios_base& io, State& err,
                                          std::tm* t) const {
  // Every exit goes through here, so that the end of input is reported on success and failure
  // alike.
  auto done = [&](bool ok) {
    if (!ok) err |= std::ios_base::failbit;
    if (beg == end) err |= std::ios_base::eofbit;
    return beg;
  };
  // The caller chooses the meaning through the tm it passes in: day 0 marks a duration, whose
  // hours may go past 23.
  const bool duration = t->tm_mday == 0;
  long long first = 0, second = 0, seconds = 0;
  if (!ReadInt(beg, end, first) || first < 0) return done(false);
  if (beg == end || *beg != L':') return done(false);
  ++beg;
  if (!ReadInt(beg, end, second) || second < 0 || second > 59) return done(false);
  // Input that ends after "7:30" gives 7 hours and 30 minutes and leaves tm_sec as it was. The
  // limit of 23 hours holds here for durations too.
  if (beg == end) {
    if (first > 23) return done(false);
    t->tm_hour = int(first);
    t->tm_min = int(second);
    return done(true);
  }
  // Tested before the hour limit, because the first number now means minutes: "75:12.5" with a
  // point as decimal sign gives 75 minutes and 12 seconds and stops at the point.
  if (*beg == std::use_facet<std::numpunct<wchar_t>>(io.getloc()).decimal_point()) {
    t->tm_hour = 0;
    t->tm_min = int(std::min(first, 1LL << 30));
    t->tm_sec = int(second);
    return done(true);
  }
  if (!duration && first > 23) return done(false);
  if (*beg != L':') return done(false);
  ++beg;
  if (!ReadInt(beg, end, seconds) || seconds < 0 || seconds > 59) return done(false);
  // A saturated number can be as large as 2 to the power 40, so it is cut to 2 to the power 30
  // before it goes into an int.
  t->tm_hour = int(std::min(first, 1LL << 30));
  t->tm_min = int(second);
  t->tm_sec = int(seconds);
  return done(true);
}

time_get::iter_type time_get::do_get_date(iter_type beg, iter_type end, std::ios_base&, State& err,
                                          std::tm* t) const {
  static constexpr Field kDmy[3] = {kDay, kMonth, kYear}, kMdy[3] = {kMonth, kDay, kYear},
                         kYmd[3] = {kYear, kMonth, kDay}, kYdm[3] = {kYear, kDay, kMonth};
  // A locale that reports no order falls through to month-day-year.
  const Field* order = m_order == dmy ? kDmy : m_order == ymd ? kYmd : m_order == ydm ? kYdm : kMdy;
  auto done = [&](bool ok) {
    if (!ok) err |= std::ios_base::failbit;
    if (beg == end) err |= std::ios_base::eofbit;
    return beg;
  };
  // Fields are collected in locals, so a failure in the third leaves the caller's tm unchanged.
  int day = 0, month = 0, year = 0;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      SkipBlanks(beg, end);
      if (beg != end) {
        const wchar_t c = *beg;
        // A "-" is skipped only when it is the user's date separator. Otherwise it is read as the
        // sign of the next number, and "5-3-2020" fails at the month, which becomes -3.
        if (c == L':' || c == m_dateSeparator || c == L',' || c == L'/') ++beg;
      }
      SkipBlanks(beg, end);
    }
    if (beg == end) return done(false);
    const wchar_t c = *beg;
    if ((c >= L'0' && c <= L'9') || c == L'-' || c == L'+') {
      long long n = 0;
      if (!ReadInt(beg, end, n)) return done(false);
      switch (order[i]) {
        case kDay:
          if (n < 1 || n > 31) return done(false);
          day = int(n);
          break;
        case kMonth:
          if (n < 1 || n > 12) return done(false);
          // tm counts months from 0. In day-month-year order "5/3/20" therefore gives day 5, month
          // 2 and year 120.
          month = int(n) - 1;
          break;
        case kYear:
          if (!YearValue(n, year)) return done(false);
          break;
      }
      continue;
    }
    // A month name may stand where the order expects another field, and the order is then adapted.
    // A name in first place means month, day, year, as in "March 5, 2020".
    const int name = MatchName(beg, end, m_months);
    if (name < 0) return done(false);
    if (i == 0) {
      order = kMdy;
    } else if (i == 1) {
      // In month-day-year order the first field has already supplied the month, so a name here
      // would be a second one.
      if (order == kMdy) return done(false);
      // After the year, a name in second place leaves the day for last: "2020 March 5" is read
      // although the locale puts the day before the month.
      if (order == kYdm) order = kYmd;
    } else if (order != kYdm) {
      // Only year-day-month still lacks its month at the third field.
      return done(false);
    }
    month = name;
  }
  t->tm_mday = day;
  t->tm_mon = month;
  t->tm_year = year;
  return done(true);
}

time_get::iter_type time_get::do_get_weekday(iter_type beg, iter_type end, std::ios_base&, State& err,
                                             std::tm* t) const {
  const int day = MatchName(beg, end, m_weekdays);
  if (day < 0)
    err |= std::ios_base::failbit;
  else
    t->tm_wday = day;
  if (beg == end) err |= std::ios_base::eofbit;
  return beg;
}

time_get::iter_type time_get::do_get_monthname(iter_type beg, iter_type end, std::ios_base&, State& err,
                                               std::tm* t) const {
  const int month = MatchName(beg, end, m_months);
  if (month < 0)
    err |= std::ios_base::failbit;
  else
    t->tm_mon = month;
  if (beg == end) err |= std::ios_base::eofbit;
  return beg;
}

}  // namespace WYK
