// VariantChangeTypeEx: automation values to text and back, in US English.
#include "platform/win32/oleconv.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/errors.h"

namespace {

// Owns one VARIANT and clears it on every way out of the scope, including an ASSERT that returns
// early. Copying it would make two owners of one string, so it is only used in place.
struct Holder {
  VARIANT v;
  Holder() { VariantInit(&v); }
  ~Holder() { VariantClear(&v); }
};

// Sets the type tag; the caller fills in the matching value field. Nothing clears the result,
// which suits types that own no memory.
VARIANT Make(VARTYPE vt) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  return v;
}

// A null BSTR counts as the empty string. The length comes from the BSTR itself, so characters
// after an embedded null would be compared too.
std::wstring AsText(const VARIANT& v) { return v.bstrVal ? std::wstring(v.bstrVal, SysStringLen(v.bstrVal)) : L""; }

TEST(VariantChangeTypeEx, ToText) {
  struct Case {
    VARIANT in;
    USHORT flags;
    const wchar_t* text;
  };
  VARIANT i4 = Make(VT_I4), i2 = Make(VT_I2), ui1 = Make(VT_UI1), i8 = Make(VT_I8), r8 = Make(VT_R8),
          r4 = Make(VT_R4), big = Make(VT_R8), t = Make(VT_BOOL), f = Make(VT_BOOL), empty = Make(VT_EMPTY);
  i4.lVal = -5;
  i2.iVal = 300;
  ui1.bVal = 255;
  i8.llVal = 1234567890123LL;
  r8.dblVal = 2.5;
  r4.fltVal = 0.1f;
  big.dblVal = 1e20;
  t.boolVal = VARIANT_TRUE;
  f.boolVal = VARIANT_FALSE;
  // The float 0.1f must be written with a float's precision: widened to double it would show extra
  // digits. True becomes -1, the numeric value of VARIANT_TRUE, unless VARIANT_ALPHABOOL asks for
  // a word.
  const Case cases[] = {
      {i4, 0, L"-5"},       {i2, 0, L"300"},     {ui1, 0, L"255"},  {i8, 0, L"1234567890123"},
      {r8, 0, L"2.5"},      {r4, 0, L"0.1"},     {big, 0, L"1E+20"}, {t, 0, L"-1"},
      {f, 0, L"0"},         {t, VARIANT_ALPHABOOL, L"True"},        {empty, 0, L""},
  };
  for (const Case& c : cases) {
    // A fresh result for each case, so that the string of the previous one is freed and can't be
    // mistaken for this one's.
    Holder out;
    ASSERT_EQ(VariantChangeTypeEx(&out.v, &c.in, 1033, c.flags, VT_BSTR), S_OK) << c.text;
    EXPECT_EQ(out.v.vt, VT_BSTR);
    EXPECT_EQ(AsText(out.v), c.text);
  }
}

TEST(VariantChangeTypeEx, InPlaceOverATextReplacesIt) {
  Holder v;
  v.v.vt = VT_BSTR;
  v.v.bstrVal = SysAllocString(L" 42 ");
  // Source and destination are the same variant, so the text must be read before it is freed and
  // overwritten. The blanks around 42 are skipped.
  ASSERT_EQ(VariantChangeTypeEx(&v.v, &v.v, 1033, 0, VT_I4), S_OK);
  EXPECT_EQ(v.v.vt, VT_I4);
  EXPECT_EQ(v.v.lVal, 42);
}

TEST(VariantChangeTypeEx, FromText) {
  struct Case {
    const wchar_t* text;
    VARTYPE vt;
    HRESULT result;
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 1e10 is a valid number but
    // exceeds the 32-bit maximum of 2147483647, so it is an overflow and not a type mismatch.
    double value;
  } cases[] = {
      {L"2.5", VT_R8, S_OK, 2.5},       {L"2.5", VT_I4, S_OK, 2},   {L"3.5", VT_I4, S_OK, 4},
      {L"abc", VT_I4, DISP_E_TYPEMISMATCH, 0}, {L"", VT_R8, DISP_E_TYPEMISMATCH, 0},
      {L"1e10", VT_I4, DISP_E_OVERFLOW, 0},    {L"true", VT_BOOL, S_OK, -1}, {L"0", VT_BOOL, S_OK, 0},
  };
  for (const Case& c : cases) {
    Holder in, out;
    in.v.vt = VT_BSTR;
    in.v.bstrVal = SysAllocString(c.text);
    EXPECT_EQ(VariantChangeTypeEx(&out.v, &in.v, 1033, 0, c.vt), c.result) << std::wstring(c.text).size();
    if (c.result != S_OK) {
      // A failed conversion leaves the destination empty, so there is no value to compare.
      EXPECT_EQ(out.v.vt, VT_EMPTY);
      continue;
    }
    // A double holds every VT_I4 and VT_BOOL value exactly, so one expected column serves all
    // three types.
    double got = c.vt == VT_R8 ? out.v.dblVal : c.vt == VT_I4 ? double(out.v.lVal) : double(out.v.boolVal);
    EXPECT_EQ(got, c.value);
  }
}

TEST(VariantChangeTypeEx, RefusesWhatItCannotConvert) {
  Holder out;
  // Null, an object pointer and a by-reference value are refused as sources; the plain integer is
  // there to show that a target type, a locale or a missing destination can be refused as well.
  VARIANT null = Make(VT_NULL), unknown = Make(VT_UNKNOWN), ref = Make(VT_I4 | VT_BYREF), i4 = Make(VT_I4);
  EXPECT_EQ(VariantChangeTypeEx(&out.v, &null, 1033, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(VariantChangeTypeEx(&out.v, &unknown, 1033, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(VariantChangeTypeEx(&out.v, &ref, 1033, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(VariantChangeTypeEx(&out.v, &i4, 1033, 0, VT_DATE), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(VariantChangeTypeEx(&out.v, &i4, 0x0407, 0, VT_BSTR), E_INVALIDARG);  // a locale it doesn't know
  EXPECT_EQ(VariantChangeTypeEx(nullptr, &i4, 1033, 0, VT_BSTR), E_INVALIDARG);
  // The refused calls above share this variant, and none of them may have left anything in it.
  EXPECT_EQ(out.v.vt, VT_EMPTY);
}

}  // namespace
