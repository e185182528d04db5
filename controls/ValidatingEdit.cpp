/*
 * Checks typed numbers and converts doubles to and from text in the user's decimal character. A
 * keystroke goes through the base edit first, then UpdateErrorProvider combines the syntax check
 * with the validator's range check and either clears the mark or lets the validator report.
 * Attaching or removing a provider replaces the validator while carrying the old range over.
 */
#include "controls/ValidatingEdit.h"

#include <climits>
#include <cmath>
#include <cwchar>
#include <iomanip>
#include <locale>

#include "controls/DecimalText.h"
#include "foundation/StringStream.h"

ValidatingEdit::ValidatingEdit(OWL::TWindow* parent, int id) : OWL::TEdit(parent, id, 255) {}

// The whole text, the same the validator checks: a number is never validated
// on one text and read from a shorter one.
std::wstring ValidatingEdit::NumberText() const { return GetText(); }

void ValidatingEdit::SetErrorProvider(WYKControls::ErrorMark* provider) { m_errorProvider = provider; }

void ValidatingEdit::EvChar(UINT key, UINT repeatCount, UINT flags) {
  // The base edit must act first so that the check below sees the text with the new character in
  // it.
  OWL::TEdit::EvChar(key, repeatCount, flags);
  UpdateErrorProvider();
}

void ValidatingEdit::EvChildInvalid(HWND child) {
  if (!m_errorProvider) OWL::TEdit::EvChildInvalid(child);
}

void ValidatingEdit::UpdateErrorProvider() {
  if (!m_errorProvider) return;
  // Syntax is tested before range, and the false argument keeps IsValid from reporting on its own.
  if (IsValidNumber() && IsValid(false)) {
    m_errorProvider->SetTitle(WYK::String(L""));
    m_errorProvider->SetText(WYK::String(L""));
    m_errorProvider->ShowWindow(SW_HIDE);
  } else if (OWL::TValidator* v = GetValidator()) {
    v->Error(this);
  }
}

DoubleEdit::DoubleEdit(OWL::TWindow* parent, int id) : ValidatingEdit(parent, id) {}

DoubleEdit::DoubleEdit(OWL::TWindow* parent, int id, double min, double max) : ValidatingEdit(parent, id) {
  // FltRangeValidator takes the maximum first, unlike WYKRangeValidator, which takes the minimum
  // first.
  SetValidator(new FltRangeValidator(max, min));
}

FltRangeValidator* DoubleEdit::RangeValidator() const { return dynamic_cast<FltRangeValidator*>(GetValidator()); }

bool DoubleEdit::IsValidNumber() {
  const std::wstring text = NumberText();
  std::size_t used = 0;
  WYKControls::ParseDecimal(text, WYKControls::DecimalChar(), &used);
  return used > 0 && used == text.size();
}

void DoubleEdit::SetErrorProvider(WYKControls::ErrorMark* provider) {
  ValidatingEdit::SetErrorProvider(provider);
  // An edit without a validator gets one over the whole range of doubles.
  double max = HUGE_VAL, min = -HUGE_VAL;
  if (FltRangeValidator* old = RangeValidator()) {
    // The limits are copied out before SetValidator replaces the object that holds them.
    max = old->Max;
    min = old->Min;
  }
  if (provider)
    SetValidator(new WYKControls::FltRangeValidatorErrProv(max, min, provider));
  else
    SetValidator(new FltRangeValidator(max, min));
}

void DoubleEdit::SetRange(double min, double max) {
  if (FltRangeValidator* v = RangeValidator()) {
    // Changing the limits in place keeps whatever kind of validator is installed.
    v->Min = min;
    v->Max = max;
  } else {
    SetValidator(new FltRangeValidator(max, min));
  }
}

void DoubleEdit::SetValue(double value) {
  WYK::OStringStream s;
  s.imbue(std::locale::classic());  // the user's decimal character goes in below
  // With std::fixed the precision counts decimals, otherwise significant digits: at precision 2,
  // 3.14159 becomes 3.14 or 3.1.
  s.precision(m_precision < 1 ? 9 : m_precision);
  if (m_fixed) s << std::fixed << std::showpoint;
  s << value;
  WYK::String text = s.str();
  SetText(WYKControls::WithDecimal(text.CStr(), WYKControls::DecimalChar()).c_str());
}

double DoubleEdit::RoundToPrecision(double v, int precision) {
  // Zero has no logarithm to scale by.
  if (v == 0) return v;
  int d = precision <= 0 ? 9 : precision;
  double c = std::pow(10.0, d - std::floor(std::log10(std::fabs(v)) + 0.5));
  // Too small (or not finite) to scale: the value stays as read.
  if (!std::isfinite(c * v)) return v;
  // For 5678 at precision 3, log10 is 3.75, which rounds to 4, so c is 0.1; 567.8 becomes 568 and
  // the result is 5680.
  return std::floor(c * v + 0.5) / c;
}

double DoubleEdit::GetValue() const {
  double v = WYKControls::ParseDecimal(NumberText(), WYKControls::DecimalChar());
  return RoundToPrecision(v, m_precision);
}

IntEdit::IntEdit(OWL::TWindow* parent, int id, long min, long max) : ValidatingEdit(parent, id) {
  SetValidator(new WYKControls::WYKRangeValidator(min, max));
  // ES_NUMBER restricts typing but not pasting, so IsValidNumber still has to check the text.
  Attr.Style |= ES_NUMBER;
}

bool IntEdit::IsValidNumber() {
  std::wstring text = NumberText();
  wchar_t* end = nullptr;
  std::wcstol(text.c_str(), &end, 10);
  // wcstol leaves end at the start when it finds no digits, and short of the terminator for text
  // such as 12x. An overflowing number passes here and is left to the range check.
  return end != text.c_str() && *end == L'\0';
}

void IntEdit::SetErrorProvider(WYKControls::ErrorMark* provider) {
  ValidatingEdit::SetErrorProvider(provider);
  long min = OWL::TRangeValidator::ClampLong(LLONG_MIN), max = OWL::TRangeValidator::ClampLong(LLONG_MAX);
  if (auto* old = dynamic_cast<OWL::TRangeValidator*>(GetValidator())) {
    min = old->GetMin();
    max = old->GetMax();
  }
  if (provider)
    SetValidator(new WYKControls::LongRangeValidatorErrProv(min, max, provider));
  else
    SetValidator(new WYKControls::WYKRangeValidator(min, max));
}
