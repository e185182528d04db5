// Validators of edit contents: a filter of allowed 8-bit characters, and a
// range of whole numbers (32-bit) on top of it.
#pragma once

#include <bitset>
#include <string>

#include "platform/win32/types.h"

namespace OWL {

class TWindow;

// A set of 8-bit characters, built from a text where "a-z" stands for a range.
class TCharSet {
 public:
  TCharSet() = default;
  explicit TCharSet(const char* chars);
  bool Has(unsigned char c) const { return bits_.test(c); }
  TCharSet& operator+=(unsigned char c) {
    bits_.set(c);
    return *this;
  }
  void Remove(unsigned char c) { bits_.reset(c); }

 private:
  std::bitset<256> bits_;
};

enum TValidatorOptions : UINT {
  voFill = 0x0001,
  voTransfer = 0x0002,
  voOnAppend = 0x0004,
};

enum class TTransferDirection { GetData, SetData, SizeData };

class TValidator {
 public:
  TValidator() = default;
  virtual ~TValidator() = default;
  TValidator(const TValidator&) = delete;
  TValidator& operator=(const TValidator&) = delete;

  // Reports an invalid text to the user; the owner is the edit.
  virtual void Error(TWindow* owner);
  // Whether text is acceptable while typing (it may still be incomplete).
  virtual bool IsValidInput(const std::wstring& text, bool suppressFill);
  // Whether text is a complete acceptable value.
  virtual bool IsValid(const std::wstring& text);
  // Moves a value between text and buffer; bytes used (0 without voTransfer).
  virtual UINT Transfer(std::wstring& text, void* buffer, TTransferDirection direction);
  // IsValid, and Error when not.
  bool Valid(const std::wstring& text, TWindow* owner);

  bool HasOption(UINT option) const { return (options_ & option) != 0; }
  void SetOption(UINT option) { options_ |= option; }
  void UnsetOption(UINT option) { options_ &= ~option; }

 private:
  UINT options_ = 0;
};

// Accepts only texts whose every character is in the set (a wide character
// counts as its low byte only when it is below 256).
class TFilterValidator : public TValidator {
 public:
  explicit TFilterValidator(const TCharSet& validChars) : validChars_(validChars) {}
  void Error(TWindow* owner) override;
  bool IsValidInput(const std::wstring& text, bool suppressFill) override;
  bool IsValid(const std::wstring& text) override;
  const TCharSet& GetValidChars() const { return validChars_; }
  void SetValidChars(const TCharSet& chars) { validChars_ = chars; }

 protected:
  bool AllAllowed(const std::wstring& text) const;

 private:
  TCharSet validChars_;
};

// Whole numbers from Min to Max (32-bit; parsed values are clamped to 32 bits).
class TRangeValidator : public TFilterValidator {
 public:
  TRangeValidator(long min, long max);
  void Error(TWindow* owner) override;
  bool IsValid(const std::wstring& text) override;
  UINT Transfer(std::wstring& text, void* buffer, TTransferDirection direction) override;
  long GetMin() const { return min_; }
  long GetMax() const { return max_; }
  void SetMin(long min) { min_ = ClampLong(min); }
  void SetMax(long max) { max_ = ClampLong(max); }
  // The text's leading whole number, clamped to 32 bits (0 when none).
  static long ParseLong(const std::wstring& text);
  static long ClampLong(long long value);

 private:
  long min_;
  long max_;
};

}  // namespace OWL
