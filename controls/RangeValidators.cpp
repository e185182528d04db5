/*
 * Checks typed numbers against a range and reports a failure in a message box or an error
 * provider. Characters are tested while typing, the value only in IsValid, and Transfer moves it
 * between the edit's text and a double. All three use the user's decimal character. The provider
 * variants change only Error, and fall back to their base class without a provider.
 */
#include "controls/RangeValidators.h"

#include <locale>
#include <mutex>
#include <sstream>

#include "controls/DecimalText.h"
#include "foundation/FormatStream.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceString.h"
#include "platform/owl/application.h"
#include "platform/owl/dialog.h"
#include "platform/owl/window.h"
#include "platform/win32/messagebox.h"

namespace {

// The characters of a number other than the decimal one.
bool IsNumberChar(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'-' || c == L'+' || c == L'e' || c == L'E'; }

OWL::TCharSet FloatChars() {
  OWL::TCharSet chars("-+eE0-9");
  // The set holds 8-bit characters: a separator beyond them is checked by
  // AllowedChars alone, never by its low byte.
  const wchar_t decimal = WYKControls::DecimalChar();
  if (decimal < 0x100) chars += static_cast<unsigned char>(decimal);
  return chars;
}

// Host texts, read once per process.
const WYK::String& HostText(unsigned id) {
  // Guards the three texts and their flags. A text does not change once its flag is set, so the
  // returned reference stays good after the lock is released.
  static std::mutex lock;
  static WYK::String title, message, range;
  static bool haveTitle = false, haveMessage = false, haveRange = false;
  std::lock_guard<std::mutex> g(lock);
  WYK::String* text = id == 22022 ? &title : id == 22023 ? &message : &range;
  bool* have = id == 22022 ? &haveTitle : id == 22023 ? &haveMessage : &haveRange;
  if (!*have) {
    // The result is not looked at: a text that fails to load is not tried again.
    WYK::LoadResourceString(*text, nullptr, id, false);
    *have = true;
  }
  return *text;
}

template <class T>
void ShowInProvider(WYKControls::ErrorMark& provider, T min, T max) {
  WYK::OFormatStringStream f(HostText(22023));
  f << min;
  f.NextArg();
  f << max;
  f.NextArg();
  provider.SetTitle(HostText(22022));
  provider.SetText(f.str());
  provider.ShowWindow(SW_SHOW);
}

}  // namespace

// The maximum comes first, unlike in LongRangeValidatorErrProv: (10, 0) accepts 0 to 10.
FltRangeValidator::FltRangeValidator(double max, double min) : OWL::TFilterValidator(FloatChars()), Max(max), Min(min) {}

FltRangeValidator::~FltRangeValidator() = default;

bool FltRangeValidator::AllowedChars(const std::wstring& text) {
  const wchar_t decimal = WYKControls::DecimalChar();
  for (wchar_t c : text)
    if (!IsNumberChar(c) && c != decimal) return false;
  return true;
}

// Looks at characters only, so that unfinished entries such as "-" or "1e" can be typed on the way
// to a number.
bool FltRangeValidator::IsValidInput(const std::wstring& text, bool) { return AllowedChars(text); }

bool FltRangeValidator::IsValid(const std::wstring& text) {
  if (!AllowedChars(text)) return false;
  double value = WYKControls::ParseDecimal(text, WYKControls::DecimalChar());
  // Both ends belong to the range: with 0 to 10, 10 passes and 10.5 fails. A NaN fails both
  // comparisons.
  return Min <= value && value <= Max;
}

// Returns the size of the data even for a null buffer, so a caller can ask for the size alone;
// without voTransfer it returns 0 and moves nothing.
UINT FltRangeValidator::Transfer(std::wstring& text, void* buffer, OWL::TTransferDirection direction) {
  if (!HasOption(OWL::voTransfer)) return 0;
  if (buffer) {
    if (direction == OWL::TTransferDirection::GetData) {
      *static_cast<double*>(buffer) = WYKControls::ParseDecimal(text, WYKControls::DecimalChar());
    } else if (direction == OWL::TTransferDirection::SetData) {
      std::wostringstream out;  // as "%lg" in the classic locale
      // The classic locale writes a point and no digit grouping, which WithDecimal then turns into
      // the user's character. The stream's default precision is six digits: 1234567 becomes
      // 1.23457e+06.
      out.imbue(std::locale::classic());
      out << *static_cast<const double*>(buffer);
      text = WYKControls::WithDecimal(out.str(), WYKControls::DecimalChar());
    }
  }
  return sizeof(double);
}

void FltRangeValidator::Error(OWL::TWindow*) {
  WYK::OFormatStringStream f(HostText(20001));
  f << Min;
  f.NextArg();
  f << Max;
  f.NextArg();
  WYK::String message = f.str();
  OWL::TApplication* app = OWL::GetApplicationObject();
  std::wstring caption = app ? app->GetName() : std::wstring();
  OWL::TWindow* main = app ? app->GetMainWindow() : nullptr;
  HWND mainHandle = OWL::HandleOf(main);
  // The last active popup is the dialog in front, if one is open, so the box appears above it and
  // not behind.
  HWND owner = mainHandle ? GetLastActivePopup(mainHandle) : nullptr;
  if (owner && OWL::GetWindowPtr(owner)) {
    MessageBoxW(owner, message.CStr(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
  } else {
    // With a null owner, MB_TASKMODAL still disables the thread's top-level windows while the box
    // is open.
    MessageBoxExW(GetActiveWindow(), message.CStr(), caption.c_str(), MB_OK | MB_TASKMODAL | MB_ICONEXCLAMATION, 0);
  }
}

namespace WYKControls {

// The provider is neither owned nor deleted here, so it must outlive the validator.
void LongRangeValidatorErrProv::Error(OWL::TWindow* owner) {
  if (!provider_) return OWL::TRangeValidator::Error(owner);
  ShowInProvider(*provider_, GetMin(), GetMax());
}

void FltRangeValidatorErrProv::Error(OWL::TWindow* owner) {
  if (!provider_) return FltRangeValidator::Error(owner);
  ShowInProvider(*provider_, Min, Max);
}

}  // namespace WYKControls
