/*
 * Checks the rules that callers of the platform layer's basic Win32 services rely on: BSTR layout
 * and ownership, VARIANT copying, GUID text and interlocked return values. The tests share no
 * state and can run in any order. Strings and variant contents made in a test are freed in it,
 * directly or by clearing the variant that owns them. For interface pointers, a small counting
 * object makes each reference taken or dropped visible.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/win32/windows.h"

TEST(Bstr, NullIsEmptyText) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  // Freeing null must do nothing.
  SysFreeString(nullptr);
}

TEST(Bstr, LengthPrefixAndTerminator) {
  BSTR b = SysAllocString(L"abc");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(SysStringByteLen(b), 3u * sizeof(OLECHAR));
  std::uint32_t prefix;
  // The four bytes before the text hold its length in bytes without the terminator. memcpy reads
  // them without assuming anything about alignment.
  std::memcpy(&prefix, reinterpret_cast<char*>(b) - 4, 4);
  EXPECT_EQ(prefix, 3u * sizeof(OLECHAR));
  EXPECT_EQ(b[3], L'\0');
  SysFreeString(b);
}

// The count decides the length, so the null after 'a' doesn't end the text.
TEST(Bstr, CountedFormKeepsEmbeddedNullsAndZeroFillsWithoutSource) {
  const wchar_t text[] = {L'a', 0, L'b'};
  BSTR b = SysAllocStringLen(text, 3);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(b[2], L'b');
  SysFreeString(b);

  BSTR z = SysAllocStringLen(nullptr, 4);
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(SysStringLen(z), 4u);
  // Runs to 4 inclusive to cover the terminator behind the four characters.
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(z[i], 0);
  SysFreeString(z);

  BSTR e = SysAllocString(L"");
  ASSERT_NE(e, nullptr);  // an allocated empty text is not null
  EXPECT_EQ(SysStringLen(e), 0u);
  SysFreeString(e);
}

// Room for the prefix and terminator is added to the size: 0xFFFFFFFE + 4 would wrap to 2 in 32
// bits and give a tiny block. The call must return null instead.
TEST(Bstr, HugeCountFailsInsteadOfWrapping) {
  EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(SysAllocStringByteLen(nullptr, 0xFFFFFFFEu), nullptr);
}

TEST(Bstr, Reallocate) {
  BSTR b = SysAllocString(L"one");
  ASSERT_TRUE(SysReAllocString(&b, L"three"));
  EXPECT_STREQ(b, L"three");
  // The old string is freed and b replaced. The count of 1 takes just the "x" of "xy".
  ASSERT_TRUE(SysReAllocStringLen(&b, L"xy", 1));
  EXPECT_EQ(SysStringLen(b), 1u);
  SysFreeString(b);
}

namespace {
// Starts at 1 for the test's own hold. Release never deletes, so the object can live on the stack
// and refs can still be read afterwards.
struct CountingUnknown : IUnknown {
  LONG refs = 1;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
};
}  // namespace

TEST(Variant, CopyAndClearOwnTheirContents) {
  VARIANT a, b;
  VariantInit(&a);
  VariantInit(&b);
  EXPECT_EQ(a.vt, VT_EMPTY);
  a.vt = VT_BSTR;
  a.bstrVal = SysAllocString(L"text");
  ASSERT_EQ(VariantCopy(&b, &a), S_OK);
  // The copy needs its own string, because both variants will free theirs.
  EXPECT_NE(b.bstrVal, a.bstrVal);
  EXPECT_STREQ(b.bstrVal, L"text");
  VariantClear(&a);
  EXPECT_EQ(a.vt, VT_EMPTY);

  CountingUnknown unk;
  VARIANT u;
  VariantInit(&u);
  u.vt = VT_UNKNOWN;
  u.punkVal = &unk;
  unk.AddRef();
  ASSERT_EQ(VariantCopy(&b, &u), S_OK);  // clears the BSTR in b first
  // One for the test, one for u and one for the copy in b. The two clears take it back to 1.
  EXPECT_EQ(unk.refs, 3);
  VariantClear(&b);
  VariantClear(&u);
  EXPECT_EQ(unk.refs, 1);
}

TEST(Guid, ParsesTextForm) {
  // Parsed at compile time, so a wrong field stops the build.
  constexpr GUID g = win32::GuidFromString("{8C9C3423-CD9C-11D1-B2EA-00600894D72A}");
  static_assert(g.Data1 == 0x8C9C3423 && g.Data2 == 0xCD9C && g.Data3 == 0x11D1);
  static_assert(g.Data4[0] == 0xB2 && g.Data4[1] == 0xEA && g.Data4[7] == 0x2A);
  // 32 digits, 4 hyphens and 2 braces make 38 characters, plus the terminator. The returned 39
  // includes it.
  wchar_t text[39];
  ASSERT_EQ(StringFromGUID2(g, text, 39), 39);
  EXPECT_STREQ(text, L"{8C9C3423-CD9C-11D1-B2EA-00600894D72A}");
  CLSID back;
  ASSERT_EQ(CLSIDFromString(text, &back), S_OK);
  EXPECT_TRUE(IsEqualGUID(back, g));
  // One digit short in the last group.
  EXPECT_EQ(CLSIDFromString(L"{8C9C3423-CD9C-11D1-B2EA-00600894D72}", &back), E_INVALIDARG);
}

// Increment and decrement return the new value, while the exchange functions return the old one:
// the last call returns 1 although v becomes 5.
TEST(Interlocked, ReturnsResultingValues) {
  LONG v = 5;
  EXPECT_EQ(InterlockedIncrement(&v), 6);
  EXPECT_EQ(InterlockedDecrement(&v), 5);
  EXPECT_EQ(InterlockedExchange(&v, 9), 5);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 8), 9);  // no match: unchanged
  EXPECT_EQ(v, 9);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 9), 9);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(InterlockedExchangeAdd(&v, 4), 1);
  EXPECT_EQ(v, 5);
}
