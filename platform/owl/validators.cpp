/*
 * Checks edit text in layers and reports failures in a message box. Valid calls the virtual
 * IsValid and, when that fails, the virtual Error, so a derived class changes the rule and the
 * message separately. The filter tests single characters; the range validator runs that filter
 * first and then parses the number. Transfer moves the number between text and a 32-bit buffer.
 */
#include "platform/owl/validators.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <string>

#include "platform/owl/application.h"
#include "platform/owl/dialog.h"
#include "platform/win32/messagebox.h"

namespace OWL {
namespace {

void ShowError(TWindow* owner, const std::wstring& text) {
  TApplication* app = GetApplicationObject();
  std::wstring caption = app ? app->GetName() : std::wstring();
  MessageBoxW(HandleOf(owner), text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

TCharSet::TCharSet(const char* chars) {
  if (!chars) return;
  for (const char* p = chars; *p; ++p) {
    auto first = static_cast<unsigned char>(*p);
    // A dash makes a range only with a character on both sides. In "0-9+-" the first dash spans 0
    // to 9, while the last has nothing after it, so plus and dash are added as themselves.
    if (p[1] == '-' && p[2]) {
      auto last = static_cast<unsigned char>(p[2]);
      // The counter is wider than a byte, so a range ending at 255 still terminates; a reversed
      // range adds nothing.
      for (unsigned c = first; c <= last; ++c) bits_.set(c);
      p += 2;
    } else {
      bits_.set(first);
    }
  }
}

void TValidator::Error(TWindow*) {}

bool TValidator::IsValidInput(const std::wstring&, bool) { return true; }

bool TValidator::IsValid(const std::wstring&) { return true; }

UINT TValidator::Transfer(std::wstring&, void*, TTransferDirection) { return 0; }

bool TValidator::Valid(const std::wstring& text, TWindow* owner) {
  if (IsValid(text)) return true;
  Error(owner);
  return false;
}

bool TFilterValidator::AllAllowed(const std::wstring& text) const {
  // The size test comes before the cast, which would otherwise turn U+0130 into 0x30, the digit 0.
  // Empty text passes.
  for (wchar_t c : text)
    if (std::uint32_t(c) > 0xFF || !validChars_.Has(static_cast<unsigned char>(c))) return false;
  return true;
}

void TFilterValidator::Error(TWindow* owner) { ShowError(owner, L"Invalid character in input"); }

bool TFilterValidator::IsValidInput(const std::wstring& text, bool) { return AllAllowed(text); }

bool TFilterValidator::IsValid(const std::wstring& text) { return AllAllowed(text); }

TRangeValidator::TRangeValidator(long min, long max)
    : TFilterValidator(TCharSet("0-9+-")), min_(ClampLong(min)), max_(ClampLong(max)) {
  // A range without negative numbers has no use for a minus sign.
  if (min_ >= 0) {
    TCharSet chars("0-9+");
    SetValidChars(chars);
  }
}

long TRangeValidator::ClampLong(long long value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return long(value);
}

long TRangeValidator::ParseLong(const std::wstring& text) {
  errno = 0;
  // wcstoll saturates on overflow and ClampLong narrows the rest: "5000000000" gives 2147483647.
  long long v = std::wcstoll(text.c_str(), nullptr, 10);
  return ClampLong(v);
}

void TRangeValidator::Error(TWindow* owner) {
  ShowError(owner, L"Value is not in the range " + std::to_wstring(min_) + L" to " + std::to_wstring(max_) + L".");
}

bool TRangeValidator::IsValid(const std::wstring& text) {
  // Running the filter first also refuses leading spaces, which wcstoll would skip.
  if (!TFilterValidator::IsValid(text)) return false;
  wchar_t* end = nullptr;
  long long v = std::wcstoll(text.c_str(), &end, 10);
  // Refuses text without a number, such as an empty one or a lone "+", and text with a rest, such
  // as "5-3", where parsing stops at the dash.
  if (end == text.c_str() || *end != L'\0') return false;
  long value = ClampLong(v);
  return value >= min_ && value <= max_;
}

UINT TRangeValidator::Transfer(std::wstring& text, void* buffer, TTransferDirection direction) {
  if (!HasOption(voTransfer)) return 0;
  if (buffer) {
    if (direction == TTransferDirection::GetData) {
      std::int32_t v = std::int32_t(ParseLong(text));
      *static_cast<std::int32_t*>(buffer) = v;
    } else if (direction == TTransferDirection::SetData) {
      text = std::to_wstring(*static_cast<const std::int32_t*>(buffer));
    }
  }
  // Also returned for a null buffer or SizeData, so a caller can ask for the size without moving
  // anything.
  return sizeof(std::int32_t);
}

}  // namespace OWL
