// A measured value written with an engineering exponent and an SI prefix before
// its unit: 0.0123 L becomes "12.30 mL".
#pragma once

#include <string>

class SIValue {
 public:
  SIValue() = default;
  SIValue(double value, const std::wstring& unit) { Set(value, unit); }

  // Mantissa and an exponent that is a multiple of 3, the mantissa's magnitude
  // at least 1 (0 for 0). A value that is not finite is kept whole at exponent 0.
  void Set(double value, const std::wstring& unit);

  // Fixed notation at the value's exponent, or at exponent 0 when neither `unit`
  // nor the value's own unit is given; a non-empty `unit` replaces the own one.
  void Format(std::wstring& out, int precision, const std::wstring& unit = std::wstring()) const;

  // The value in units of 10^exponent (clamped to -24 ... 24), with the prefix
  // letter of that exponent before a non-empty unit. A negative precision keeps
  // the stream's default. In fixed notation a value that rounds to zero is
  // written as zero, never as a negative zero.
  void FormatAt(std::wstring& out, int exponent, int precision, bool fixed, const std::wstring& unit,
                bool showPoint) const;

  double Mantissa() const { return m_mantissa; }
  int Exponent() const { return m_exponent; }
  const std::wstring& Unit() const { return m_unit; }

  // The prefix letter of an exponent; empty at 0 and for one that is not a
  // multiple of 3 within -24 ... 24.
  static const wchar_t* PrefixFor(int exponent);

 private:
  double m_mantissa = 0.0;
  int m_exponent = 0;
  std::wstring m_unit;
};
