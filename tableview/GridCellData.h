// The value of one cell while it is edited in place: a text, or a choice index
// with its decimal text.
#pragma once

#include "foundation/WYKString.h"

namespace TVF_Grid {

class CellData {
 public:
  virtual ~CellData() = default;
  virtual WYK::String GetText() const = 0;
  virtual void SetText(const WYK::String& text) = 0;
};

class TVF_CellStringData final : public CellData {
 public:
  explicit TVF_CellStringData(const WYK::String& text = WYK::String()) : text_(text) {}
  WYK::String GetText() const override { return text_; }
  void SetText(const WYK::String& text) override { text_ = text; }

 private:
  WYK::String text_;
};

// Not a number: what a choice cell holds when its text isn't one.
inline constexpr int kCellNotANumber = int(0x80000001u);

class TVF_CellUint32Data final : public CellData {
 public:
  explicit TVF_CellUint32Data(int value = 0) { SetValue(value); }
  WYK::String GetText() const override { return text_; }
  // Takes the text's number (kCellNotANumber when it is none).
  void SetText(const WYK::String& text) override;
  void SetValue(int value);
  int GetValue() const { return value_; }

 private:
  int value_ = 0;
  WYK::String text_;
};

// A cell's text read as a decimal integer in the classic locale: leading
// blanks allowed, the whole rest a number that fits 32 bits; otherwise
// kCellNotANumber (never a wrapped value).
int ParseCellNumber(const wchar_t* text);

}  // namespace TVF_Grid
