/*
 * Splits a value into a mantissa and a power of ten divisible by 3, and writes it out again at a
 * chosen exponent with the matching prefix. Set makes the split once; Format picks the exponent,
 * and FormatAt rescales and prints without changing the stored pair.
 */
#include "foundation/SIValue.h"

#include <cmath>
#include <ios>

#include "foundation/StringStream.h"

namespace {
constexpr int kMinExponent = -24;
constexpr int kMaxExponent = 24;

const wchar_t* const kPrefixes[] = {L"y", L"z", L"a", L"f", L"p", L"n", L"\u00B5", L"m", L"",
                                    L"k", L"M", L"G", L"T", L"P", L"E", L"Z", L"Y"};
}  // namespace

const wchar_t* SIValue::PrefixFor(int exponent) {
  if (exponent < kMinExponent || exponent > kMaxExponent || exponent % 3 != 0) return L"";
  return kPrefixes[(exponent - kMinExponent) / 3];
}

void SIValue::Set(double value, const std::wstring& unit) {
  if (&unit != &m_unit) m_unit = unit;
  // Infinities and NaN have no logarithm to scale by.
  if (value == 0.0 || !std::isfinite(value)) {
    m_mantissa = value;
    m_exponent = 0;
    return;
  }
  int power = int(std::floor(std::log10(std::fabs(value))));
  m_exponent = power / 3 * 3;
  m_mantissa = value / std::pow(10.0, m_exponent);
  // The integer division truncates toward zero, so a negative power can land one step too high:
  // 0.0123 has power -2, which gives exponent 0 and mantissa 0.0123; this step makes it 12.3 at
  // -3.
  if (std::fabs(m_mantissa) < 1.0) {
    m_exponent -= 3;
    m_mantissa *= 1000.0;
  }
}

void SIValue::Format(std::wstring& out, int precision, const std::wstring& unit) const {
  // Without a unit no prefix is written, so the number itself has to carry the full scale.
  int exponent = unit.empty() && m_unit.empty() ? 0 : m_exponent;
  FormatAt(out, exponent, precision, true, unit.empty() ? m_unit : unit, false);
}

void SIValue::FormatAt(std::wstring& out, int exponent, int precision, bool fixed, const std::wstring& unit,
                       bool showPoint) const {
  if (exponent < kMinExponent) exponent = kMinExponent;
  if (exponent > kMaxExponent) exponent = kMaxExponent;
  double v = m_mantissa * std::pow(10.0, m_exponent - exponent);

  WYK::OStringStream os;
  if (showPoint) os << std::showpoint;
  if (fixed) {
    os << std::fixed;
    // At precision 2, -0.004 scales to 0.4, below one half, and would otherwise print as "-0.00".
    if (precision >= 0 && std::fabs(v * std::pow(10.0, precision)) < 0.5) v = 0.0;
  }
  if (precision >= 0) os.precision(precision);
  os << v;
  if (!unit.empty()) os << L' ' << PrefixFor(exponent) << unit.c_str();
  WYK::String text = os.str();
  out.assign(text.CStr(), std::size_t(text.GetLength()));
}
