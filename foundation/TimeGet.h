// The date and time parser facet that the locale record installs in place of
// the wide time_get. It keeps the named locale's day and month names and date
// order, and reads:
// - integers as optionally signed decimal numbers (leading zeros allowed); a
//   number outside its field's range sets failbit;
// - years 0 to 2035: 1900 and above less 1900, below 35 plus 100 (2000 to
//   2034), 35 to 135 as they are (1935 to 2035), 136 to 1899 fail;
// - times "h:mm[:ss]": hours 0 to 23, unlimited for a duration (tm_mday 0)
//   unless the input ends after the minutes; "m:ss" when the stream's decimal
//   point follows the second number (the point is left unread);
// - dates as three fields in the date order (month-day-year without one), each
//   a number or a month name, with blanks and one of ":", the date separator,
//   "," or "/" between them;
// - day and month names, abbreviated or full, with case; the longest name the
//   input spells out wins.
// Reaching the end of the input sets eofbit.
#pragma once

#include <ctime>
#include <iterator>
#include <locale>
#include <string>
#include <vector>

namespace WYK {

class time_get : public std::time_get<wchar_t> {
 public:
  // Names and date order from `named`; dateSeparator is the user's.
  time_get(const std::locale& named, wchar_t dateSeparator, std::size_t refs = 0);

 protected:
  dateorder do_date_order() const override;
  iter_type do_get_time(iter_type beg, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                        std::tm* t) const override;
  iter_type do_get_date(iter_type beg, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                        std::tm* t) const override;
  iter_type do_get_weekday(iter_type beg, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                           std::tm* t) const override;
  iter_type do_get_monthname(iter_type beg, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                             std::tm* t) const override;
  iter_type do_get_year(iter_type beg, iter_type end, std::ios_base& io, std::ios_base::iostate& err,
                        std::tm* t) const override;

 private:
  // Names of index i (day or month) in both forms.
  struct Name {
    std::wstring text;
    int index;
  };

  dateorder m_order;
  wchar_t m_dateSeparator;
  std::vector<Name> m_weekdays;
  std::vector<Name> m_months;
};

// The parser as the record installs it.
class time_getEx : public time_get {
 public:
  using time_get::time_get;
};

}  // namespace WYK
