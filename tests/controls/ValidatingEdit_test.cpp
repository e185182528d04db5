// Validating edits in a dialog driven from the keyboard, with and without an
// error provider; the range validators and the rounding of read values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "controls/RangeValidators.h"
#include "controls/StringEdit.h"
#include "controls/ValidatingEdit.h"
#include "platform/owl/application.h"
#include "platform/win32/testhooks/input_hooks.h"
#include "platform/win32/testhooks/locale_hooks.h"
#include "platform/win32/testhooks/queue_hooks.h"
#include "platform/win32/testhooks/responder.h"
#include "tests/support/child_process.h"

namespace {

using namespace win32::testhooks;

constexpr int kDialog = 700, kDouble = 701, kInt = 702, kText = 703;

// Records what the edit asks of its provider.
class FakeProvider : public WYKControls::ErrorMark {
 public:
  std::wstring title, text;
  bool shown = false;
  std::vector<bool> states;  // shown or not after each ShowWindow
  void SetTitle(const WYK::String& t) override { title = t.CStr(); }
  void SetText(const WYK::String& t) override { text = t.CStr(); }
  void ShowWindow(int command) override {
    shown = command == SW_SHOW;
    states.push_back(shown);
  }
};

class EditsDialog : public OWL::TDialog {
 public:
  explicit EditsDialog(OWL::TModule* module)
      : OWL::TDialog(nullptr, kDialog, module),
        number(this, kDouble, -10, 100),
        whole(this, kInt, -5, 50),
        free(this, kText) {}
  DoubleEdit number;
  IntEdit whole;
  StringEdit free;
};

// A step of the idle script that acts once.
void Step(std::function<void()> act) {
  QueueIdleStep([act](const IdleLoop&) {
    act();
    return IdleResult::Acted;
  });
}

class Edits : public ::testing::Test {
 protected:
  OWL::TModule module{L"test", nullptr, false};
};

TEST_F(Edits, ProviderMarkFollowsTypedText) {
  EditsDialog dlg(&module);
  FakeProvider provider;
  dlg.number.SetErrorProvider(&provider);
  std::vector<std::pair<std::wstring, bool>> seen;  // text and mark after each step
  // The loop reads typed keys after the step, so each step first notes what the
  // previous one left.
  auto step = [&](std::function<void()> act) {
    Step([&, act] {
      if (!seen.empty() || dlg.number.GetText() != L"") seen.emplace_back(dlg.number.GetText(), provider.shown);
      act();
    });
  };
  for (const wchar_t* t : {L"-", L"5", L"e", L"1"})  // a lone minus, an exponent letter, -50 below the range
    step([t] { TypeText(t); });
  step([] {
    for (int i = 0; i < 4; ++i) PressKey(VK_BACK);
  });
  for (const wchar_t* t : {L"2", L"0", L"0"})  // 200: above the range
    step([t] { TypeText(t); });
  step([] { PressKey(VK_RETURN); });
  INT_PTR result = dlg.Execute();

  std::vector<std::pair<std::wstring, bool>> expected = {
      {L"-", true},  {L"-5", false}, {L"-5e", true},  {L"-5e1", true},
      {L"", true},  // deleting sends no character: the mark stays until the next one
      {L"2", false}, {L"20", false}, {L"200", true}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(provider.title, L"Invalid Value");
  EXPECT_EQ(provider.text, L"Value must be in range -10 to 100.");
  // The provider variant shows the mark only: Enter still checks the page, and
  // the invalid field refuses to close it without a message box of its own.
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(Edits, ValidFieldsCloseWithOkAndReadBack) {
  EditsDialog dlg(&module);
  FakeProvider provider;
  dlg.number.SetErrorProvider(&provider);
  dlg.whole.SetErrorProvider(&provider);
  Step([] {
    TypeText(L"12.5");
    PressKey(VK_TAB);
    TypeText(L"-42");  // the minus sign cannot be typed
    PressKey(VK_TAB);
    TypeText(L"free text");
  });
  std::wstring wholeText, freeText;
  Step([&] {
    wholeText = dlg.whole.GetText();
    freeText = dlg.free.GetString().CStr();
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(dlg.Execute(), IDOK);
  EXPECT_EQ(wholeText, L"42");
  EXPECT_EQ(freeText, L"free text");
  EXPECT_FALSE(provider.shown);
  EXPECT_TRUE(MessageBoxCalls().empty());
}

TEST_F(Edits, WithoutProviderAnInvalidFieldReportsAndKeepsTheDialog) {
  OWL::TApplication app(L"Sampler");
  EditsDialog dlg(&module);
  Step([] {
    TypeText(L"500");
    PressKey(VK_RETURN);  // refused: the box reports the range
  });
  Step([] { PressKey(VK_ESCAPE); });
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  auto calls = MessageBoxCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, L"Please enter a value from -10 to 100.");
  EXPECT_EQ(calls[0].caption, L"Sampler");
  EXPECT_TRUE(calls[0].flags & MB_ICONEXCLAMATION);
}

// Leaving an invalid field: without a provider the box reports it and the focus
// comes back; with one, only the mark shows and the focus moves on.
TEST_F(Edits, LeavingAnInvalidField) {
  for (bool withProvider : {false, true}) {
    ResetResponder();
    EditsDialog dlg(&module);
    FakeProvider provider;
    if (withProvider) dlg.number.SetErrorProvider(&provider);
    Step([] {
      TypeText(L"500");
      PressKey(VK_TAB);
    });
    HWND focus = nullptr, number = nullptr, whole = nullptr;
    Step([&] {
      focus = GetFocus();
      number = dlg.number.GetHandle();
      whole = dlg.whole.GetHandle();
      PressKey(VK_ESCAPE);
    });
    dlg.Execute();
    EXPECT_EQ(focus, withProvider ? whole : number) << withProvider;
    EXPECT_EQ(MessageBoxCalls().size(), withProvider ? 0u : 1u);
    EXPECT_EQ(provider.shown, withProvider);
  }
}

TEST_F(Edits, SetValueAndGetValue) {
  EditsDialog dlg(&module);
  std::vector<double> read;
  std::vector<std::wstring> written;
  Step([&] {
    for (double v : {0.0, 1.0 / 3.0, -2.5e-7, 123456789012.0}) {
      dlg.number.SetValue(v);
      written.push_back(dlg.number.GetText());
      read.push_back(dlg.number.GetValue());
    }
    dlg.number.SetText(L"");
    read.push_back(dlg.number.GetValue());
    dlg.number.SetText(L"x12");
    read.push_back(dlg.number.GetValue());
    dlg.number.SetText(L"1e3");
    read.push_back(dlg.number.IsValidNumber() ? 1 : 0);
    dlg.number.SetText(L"1e3 ");
    read.push_back(dlg.number.IsValidNumber() ? 1 : 0);
    dlg.number.m_fixed = true;
    dlg.number.m_precision = 3;
    dlg.number.SetValue(2);
    written.push_back(dlg.number.GetText());
    PressKey(VK_ESCAPE);
  });
  dlg.Execute();
  std::vector<std::wstring> expectedText = {L"0", L"0.333333333", L"-2.5e-07", L"1.23456789e+11", L"2.000"};
  EXPECT_EQ(written, expectedText);
  ASSERT_EQ(read.size(), 8u);
  EXPECT_EQ(read[0], 0.0);
  EXPECT_DOUBLE_EQ(read[1], 0.333333333);
  EXPECT_DOUBLE_EQ(read[2], -2.5e-7);
  EXPECT_DOUBLE_EQ(read[3], 123456789000.0);
  EXPECT_EQ(read[4], 0.0);
  EXPECT_EQ(read[5], 0.0);
  EXPECT_EQ(read[6], 1.0);
  EXPECT_EQ(read[7], 0.0);
}

TEST_F(Edits, SetRangeCreatesOrChangesTheValidator) {
  EditsDialog dlg(&module);
  DoubleEdit bare(&dlg, 999);
  EXPECT_EQ(bare.GetValidator(), nullptr);
  bare.SetRange(1, 2);
  auto* made = dynamic_cast<FltRangeValidator*>(bare.GetValidator());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Min, 1);
  EXPECT_EQ(made->Max, 2);

  FakeProvider provider;
  dlg.number.SetErrorProvider(&provider);
  auto* variant = dynamic_cast<WYKControls::FltRangeValidatorErrProv*>(dlg.number.GetValidator());
  ASSERT_NE(variant, nullptr);
  EXPECT_EQ(variant->Min, -10);  // the bounds survive the swap
  dlg.number.SetRange(3, 4);
  EXPECT_EQ(dlg.number.GetValidator(), variant);
  EXPECT_EQ(variant->Max, 4);
  dlg.number.SetErrorProvider(nullptr);
  auto* plain = dlg.number.GetValidator();
  EXPECT_EQ(dynamic_cast<WYKControls::FltRangeValidatorErrProv*>(plain), nullptr);
  EXPECT_EQ(dynamic_cast<FltRangeValidator*>(plain)->Min, 3);

  dlg.whole.SetErrorProvider(&provider);
  auto* longVariant = dynamic_cast<WYKControls::LongRangeValidatorErrProv*>(dlg.whole.GetValidator());
  ASSERT_NE(longVariant, nullptr);
  EXPECT_EQ(longVariant->GetMin(), -5);
  EXPECT_EQ(longVariant->GetMax(), 50);
}

struct RangeCase {
  const wchar_t* text;
  bool fltValid;   // FltRangeValidator(100, -10)
  bool longValid;  // TRangeValidator(-5, 50)
};

TEST(RangeValidators, TableOfTexts) {
  const RangeCase cases[] = {
      {L"0", true, true},          {L"50", true, true},       {L"51", true, false},    {L"-5", true, true},
      {L"-6", true, false},        {L"100", true, false},     {L"100.5", false, false}, {L"-10", true, false},
      {L"1e2", true, false},       {L"1e3", false, false},    {L"", true, false},      {L" 5", false, false},
      {L"5a", false, false},       {L"+7", true, true},       {L"-", true, false},     {L"99999999999", false, false},
      {L"1,5", false, false},
  };
  FltRangeValidator flt(100, -10);
  OWL::TRangeValidator whole(-5, 50);
  for (const RangeCase& c : cases) {
    EXPECT_EQ(flt.IsValid(c.text), c.fltValid) << testing::PrintToString(std::wstring(c.text));
    EXPECT_EQ(whole.IsValid(c.text), c.longValid) << testing::PrintToString(std::wstring(c.text));
  }
}

TEST(RangeValidators, WholeNumbersClampTo32Bits) {
  OWL::TRangeValidator all(-2147483648L, 2147483647L);
  EXPECT_TRUE(all.IsValid(L"2147483647"));
  EXPECT_TRUE(all.IsValid(L"-2147483648"));
  // Beyond 32 bits the value is clamped to the nearest bound.
  EXPECT_EQ(OWL::TRangeValidator::ParseLong(L"99999999999"), 2147483647L);
  EXPECT_EQ(OWL::TRangeValidator::ParseLong(L"-99999999999"), -2147483647L - 1);
  OWL::TRangeValidator small(0, 10);
  EXPECT_FALSE(small.IsValid(L"4294967301"));  // would wrap to 5 in 32 bits
}

TEST(RangeValidators, TransferOnlyWithTheOption) {
  FltRangeValidator flt(10, 0);
  std::wstring text = L"2.5";
  double value = 0;
  EXPECT_EQ(flt.Transfer(text, &value, OWL::TTransferDirection::GetData), 0u);
  EXPECT_EQ(value, 0);
  flt.SetOption(OWL::voTransfer);
  EXPECT_EQ(flt.Transfer(text, &value, OWL::TTransferDirection::GetData), 8u);
  EXPECT_EQ(value, 2.5);
  value = 0.125;
  EXPECT_EQ(flt.Transfer(text, &value, OWL::TTransferDirection::SetData), 8u);
  EXPECT_EQ(text, L"0.125");
}

TEST(DoubleEditRounding, SignificantDigits) {
  struct {
    double in;
    int precision;
    double out;
  } cases[] = {
      {0.0, 0, 0.0},
      {1.23456789012, 0, 1.23456789},  // mantissa below sqrt(10): 10 digits (the tenth is 0)
      {4.56789012345, 0, 4.56789012},    // otherwise 9
      {-1.23456789012, 0, -1.23456789},
      {2.718281828459, 0, 2.718281828},
      {123.456, 3, 123.5},
      {0.0012345, 2, 0.00123},
      {1.234567891234e-290, 0, 1.234567891e-290},
      // Too small to scale: kept as read, never NaN.
      {1e-300, 0, 1e-300},
      {-1e-305, 3, -1e-305},
      {4.9406564584124654e-324, 0, 4.9406564584124654e-324},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(DoubleEdit::RoundToPrecision(c.in, c.precision), c.out) << c.in;
}

// A text longer than 29 characters is checked and read whole.
TEST_F(Edits, LongTextIsCheckedAndReadWhole) {
  EditsDialog dlg(&module);
  const std::wstring fifty = std::wstring(28, L'0') + L"50";
  const std::wstring trailing = std::wstring(28, L'0') + L"5 ";
  bool fiftyValid = false, trailingValid = true;
  double fiftyRead = 0;
  Step([&] {
    dlg.number.SetText(fifty.c_str());
    fiftyValid = dlg.number.IsValidNumber() && dlg.number.IsValid(false);
    fiftyRead = dlg.number.GetValue();
    dlg.number.SetText(trailing.c_str());
    trailingValid = dlg.number.IsValidNumber();
    dlg.whole.SetText(trailing.c_str());
    trailingValid = trailingValid || dlg.whole.IsValidNumber();
    PressKey(VK_ESCAPE);
  });
  dlg.Execute();
  EXPECT_TRUE(fiftyValid);
  EXPECT_EQ(fiftyRead, 50.0);
  EXPECT_FALSE(trailingValid);
}

// The user's decimal character, which the locale record reads once per
// process: each case runs in a fresh one. Typed through the keyboard, it is
// the only decimal character accepted, read and written.
struct SeparatorCase {
  const char* scenario;
  const wchar_t* separator;
  const wchar_t* refused;  // typed after the number, each refused
};
const SeparatorCase kSeparators[] = {
    {"comma", L",", L"."},
    {"period", L".", L","},
    {"arabic", L"\u066B", L"k."},  // k is the low byte of U+066B
};

TEST(DecimalSeparatorChild, Run) {
  const SeparatorCase* c = nullptr;
  for (const SeparatorCase& s : kSeparators)
    if (oxtest::IsChild(s.scenario)) c = &s;
  if (!c) GTEST_SKIP();
  SetUserLocaleInfo(LOCALE_SDECIMAL, c->separator);
  OWL::TModule module{L"test", nullptr, false};
  EditsDialog dlg(&module);
  FakeProvider provider;
  dlg.number.SetErrorProvider(&provider);
  const std::wstring sep = c->separator;
  Step([&] {
    TypeText(L"1" + sep + L"5");
    TypeText(c->refused);
  });
  std::wstring typed, written, transferred;
  bool valid = false, validatorValid = false;
  double read = 0, parsed = 0;
  Step([&] {
    typed = dlg.number.GetText();
    valid = dlg.number.IsValidNumber();
    read = dlg.number.GetValue();
    auto* v = dynamic_cast<FltRangeValidator*>(dlg.number.GetValidator());
    validatorValid = v && v->IsValid(typed);
    dlg.number.SetValue(-2.25);
    written = dlg.number.GetText();
    if (v) {
      v->SetOption(OWL::voTransfer);
      v->Transfer(typed, &parsed, OWL::TTransferDirection::GetData);
      double value = 0.125;
      v->Transfer(transferred, &value, OWL::TTransferDirection::SetData);
    }
    PressKey(VK_ESCAPE);
  });
  dlg.Execute();
  EXPECT_EQ(typed, L"1" + sep + L"5");
  EXPECT_TRUE(valid);
  EXPECT_TRUE(validatorValid);
  EXPECT_FALSE(provider.shown);
  EXPECT_EQ(read, 1.5);
  EXPECT_EQ(written, L"-2" + sep + L"25");
  EXPECT_EQ(parsed, 1.5);
  EXPECT_EQ(transferred, L"0" + sep + L"125");
}

TEST(DecimalSeparator, TheUsersCharacterIsTypedReadAndWritten) {
  for (const SeparatorCase& c : kSeparators) {
    oxtest::ChildResult r = oxtest::RunInFreshProcess("DecimalSeparatorChild.Run", c.scenario);
    ASSERT_TRUE(r.exited) << c.scenario << "\n" << r.err;
    EXPECT_EQ(r.status, 0) << c.scenario << "\n" << r.out << r.err;
  }
}

}  // namespace
