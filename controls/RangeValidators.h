// Range validators of the validating edits: whole numbers, floating-point
// numbers, and their variants that report through an error provider instead
// of a message box.
#pragma once

#include "controls/ErrorMark.h"
#include "platform/owl/validators.h"

// Floating-point numbers from Min to Max; the allowed characters are the
// digits, signs, exponent letters and the first character of the user's
// decimal separator, compared as wide characters. Values are read with that
// character whatever the run-time library's numeric locale.
class FltRangeValidator : public OWL::TFilterValidator {
 public:
  FltRangeValidator(double max, double min);
  ~FltRangeValidator() override;
  void Error(OWL::TWindow* owner) override;
  bool IsValidInput(const std::wstring& text, bool suppressFill) override;
  bool IsValid(const std::wstring& text) override;
  UINT Transfer(std::wstring& text, void* buffer, OWL::TTransferDirection direction) override;

  double Max;
  double Min;

 private:
  static bool AllowedChars(const std::wstring& text);
};

namespace WYKControls {

class WYKRangeValidator : public OWL::TRangeValidator {
 public:
  using OWL::TRangeValidator::TRangeValidator;
};

class LongRangeValidatorErrProv : public OWL::TRangeValidator {
 public:
  LongRangeValidatorErrProv(long min, long max, ErrorMark* provider)
      : OWL::TRangeValidator(min, max), provider_(provider) {}
  void Error(OWL::TWindow* owner) override;
  ErrorMark* GetErrorProvider() const { return provider_; }

 private:
  ErrorMark* provider_;
};

class FltRangeValidatorErrProv : public FltRangeValidator {
 public:
  FltRangeValidatorErrProv(double max, double min, ErrorMark* provider)
      : FltRangeValidator(max, min), provider_(provider) {}
  void Error(OWL::TWindow* owner) override;
  ErrorMark* GetErrorProvider() const { return provider_; }

 private:
  ErrorMark* provider_;
};

}  // namespace WYKControls
