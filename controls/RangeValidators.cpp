#include "controls/RangeValidators.h"

#include <cstdio>
#include <cwchar>
#include <mutex>

#include "foundation/FormatStream.h"
#include "foundation/LocaleInfo.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceString.h"
#include "platform/owl/application.h"
#include "platform/owl/dialog.h"
#include "platform/owl/window.h"
#include "platform/win32/messagebox.h"

namespace {

OWL::TCharSet FloatChars() {
  OWL::TCharSet chars("-+eE0-9");
  // The character set holds 8-bit characters: the separator's low byte.
  chars += static_cast<unsigned char>(LocaleInfo::Get().decimalSeparator[0] & 0xFF);
  return chars;
}

// Host texts, read once per process.
const WYK::String& HostText(unsigned id) {
  static std::mutex lock;
  static WYK::String title, message, range;
  static bool haveTitle = false, haveMessage = false, haveRange = false;
  std::lock_guard<std::mutex> g(lock);
  WYK::String* text = id == 22022 ? &title : id == 22023 ? &message : &range;
  bool* have = id == 22022 ? &haveTitle : id == 22023 ? &haveMessage : &haveRange;
  if (!*have) {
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

FltRangeValidator::FltRangeValidator(double max, double min) : OWL::TFilterValidator(FloatChars()), Max(max), Min(min) {}

FltRangeValidator::~FltRangeValidator() = default;

bool FltRangeValidator::IsValid(const std::wstring& text) {
  if (!AllAllowed(text)) return false;
  LocaleInfo::Get();  // sets the numeric locale up
  double value = std::wcstod(text.c_str(), nullptr);
  return Min <= value && value <= Max;
}

UINT FltRangeValidator::Transfer(std::wstring& text, void* buffer, OWL::TTransferDirection direction) {
  if (!HasOption(OWL::voTransfer)) return 0;
  if (buffer) {
    if (direction == OWL::TTransferDirection::GetData) {
      *static_cast<double*>(buffer) = std::wcstod(text.c_str(), nullptr);
    } else if (direction == OWL::TTransferDirection::SetData) {
      wchar_t out[64];
      std::swprintf(out, 64, L"%lg", *static_cast<const double*>(buffer));
      text = out;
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
  HWND owner = mainHandle ? GetLastActivePopup(mainHandle) : nullptr;
  if (owner && OWL::GetWindowPtr(owner)) {
    MessageBoxW(owner, message.CStr(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
  } else {
    MessageBoxExW(GetActiveWindow(), message.CStr(), caption.c_str(), MB_OK | MB_TASKMODAL | MB_ICONEXCLAMATION, 0);
  }
}

namespace WYKControls {

void LongRangeValidatorErrProv::Error(OWL::TWindow* owner) {
  if (!provider_) return OWL::TRangeValidator::Error(owner);
  ShowInProvider(*provider_, GetMin(), GetMax());
}

void FltRangeValidatorErrProv::Error(OWL::TWindow* owner) {
  if (!provider_) return FltRangeValidator::Error(owner);
  ShowInProvider(*provider_, Min, Max);
}

}  // namespace WYKControls
