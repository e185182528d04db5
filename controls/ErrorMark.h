// What a validating edit needs of the error provider that marks an invalid
// field: a title, a text and showing or hiding the mark. The error provider
// window (ErrorProvider.h) implements it.
#pragma once

#include "foundation/WYKString.h"

namespace WYKControls {

class ErrorMark {
 public:
  virtual ~ErrorMark() = default;
  virtual void SetTitle(const WYK::String& title) = 0;
  virtual void SetText(const WYK::String& text) = 0;
  // SW_SHOW or SW_HIDE.
  virtual void ShowWindow(int command) = 0;
};

}  // namespace WYKControls
