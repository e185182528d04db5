// Edits of numbers inside a range: the validator filters typed characters and
// checks the value. With an error provider attached, the edit re-checks its
// text after every typed character and shows or hides the provider's mark, and
// an invalid field no longer keeps the focus.
#pragma once

#include "controls/ErrorMark.h"
#include "controls/RangeValidators.h"
#include "platform/owl/controls.h"

class ValidatingEdit : public OWL::TEdit {
 public:
  ValidatingEdit(OWL::TWindow* parent, int id);

  // Whether the whole text is a complete number of the edit's kind; empty text
  // and trailing characters are not.
  virtual bool IsValidNumber() = 0;
  virtual void SetErrorProvider(WYKControls::ErrorMark* provider);
  WYKControls::ErrorMark* GetErrorProvider() const { return m_errorProvider; }

  void EvChar(UINT key, UINT repeatCount, UINT flags) override;
  void EvChildInvalid(HWND child) override;

 protected:
  void UpdateErrorProvider();
  // The text numbers are read from: all of it.
  std::wstring NumberText() const;

  WYKControls::ErrorMark* m_errorProvider = nullptr;
};

class DoubleEdit : public ValidatingEdit {
 public:
  // Without a validator: only for writing and reading values.
  DoubleEdit(OWL::TWindow* parent, int id);
  DoubleEdit(OWL::TWindow* parent, int id, double min, double max);

  bool IsValidNumber() override;
  void SetErrorProvider(WYKControls::ErrorMark* provider) override;
  void SetRange(double min, double max);
  void SetValue(double value);
  double GetValue() const;
  // Rounds to `precision` significant digits (9 when below 1).
  static double RoundToPrecision(double value, int precision);

  int m_precision = 0;  // below 1: 9 significant digits
  bool m_fixed = false;

 private:
  FltRangeValidator* RangeValidator() const;
};

class IntEdit : public ValidatingEdit {
 public:
  IntEdit(OWL::TWindow* parent, int id, long min, long max);

  bool IsValidNumber() override;
  void SetErrorProvider(WYKControls::ErrorMark* provider) override;
};
