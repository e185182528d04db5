// Number punctuation facets that the locale record installs: numbers written
// without digit grouping, and, over a locale that cannot answer the user's
// own characters, the user's decimal and thousands characters.
#pragma once

#include <locale>
#include <string>

namespace WYK {

// The named locale's punctuation with an empty grouping.
template <class CharT>
class NoThousandsSep : public std::numpunct_byname<CharT> {
 public:
  explicit NoThousandsSep(const char* name, std::size_t refs = 0) : std::numpunct_byname<CharT>(name, refs) {}

 protected:
  std::string do_grouping() const override { return std::string(); }
};

// As NoThousandsSep, answering the given decimal point and thousands
// separator whatever the named locale says.
class CRTBug_UserRadix_NoThousandsSep : public NoThousandsSep<wchar_t> {
 public:
  CRTBug_UserRadix_NoThousandsSep(const char* name, wchar_t decimalPoint, wchar_t thousandsSep, std::size_t refs = 0)
      : NoThousandsSep<wchar_t>(name, refs), m_decimalPoint(decimalPoint), m_thousandsSep(thousandsSep) {}

 protected:
  wchar_t do_decimal_point() const override { return m_decimalPoint; }
  wchar_t do_thousands_sep() const override { return m_thousandsSep; }

 private:
  wchar_t m_decimalPoint;
  wchar_t m_thousandsSep;
};

}  // namespace WYK
