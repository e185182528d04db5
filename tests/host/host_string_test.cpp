/*
 * Tests the strings made by NewHostString from two sides: through the IWYKString calls, and by
 * reading the header at fixed byte positions that other code sharing the layout relies on.
 * Capacity and reference count link the tests, since they decide whether a string can be
 * overwritten in place. Each test owns the reference it gets from NewHostString and ends it with
 * Release; the string from CreateNew is ended with Destroy.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/services/HostString.h"

using host::HostStringRep;

namespace {
// Reads a header field at its byte position in the shared layout.
template <class T>
T Field(IWYKString* s, int at) {
  T v;
  // Copying the bytes avoids reading the object through an unrelated pointer type. T must be
  // trivially copyable.
  std::memcpy(&v, reinterpret_cast<const BYTE*>(s) + at, sizeof(T));
  return v;
}
}  // namespace

TEST(HostString, HeaderFieldsSitAtTheSharedPositions) {
  IWYKString* s = host::NewHostString(L"abc");
  EXPECT_EQ(Field<INT32>(s, 16), 0);   // narrow-valid flag
  EXPECT_EQ(Field<INT32>(s, 20), 1);   // count
  EXPECT_EQ(Field<UINT32>(s, 24), 8u); // capacity
  EXPECT_EQ(Field<UINT32>(s, 28), 4u); // length with terminator
  // Four fields of four bytes from position 16 end at 32, where the characters start.
  EXPECT_EQ(reinterpret_cast<BYTE*>(s->GetChars()), reinterpret_cast<BYTE*>(s) + 32);
  EXPECT_STREQ(s->GetChars(), L"abc");
  EXPECT_EQ(s->GetTypeCode(), WYK_STRINGREP_NATIVE);
  s->AddRef();
  EXPECT_EQ(Field<INT32>(s, 20), 2);
  s->Release();
  EXPECT_EQ(s->Release(), 0u);
}

TEST(HostString, InterfaceQueriesAnswerTheRep) {
  IWYKString* s = host::NewHostString(L"text");
  int count = 0, size = 0;
  ASSERT_EQ(s->GetLengthAndCharSize(&count, &size), S_OK);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(size, int(sizeof(wchar_t)));
  int cap = 0;
  s->GetCapacity(&cap);
  // Leaves out the terminator, while the header's capacity in the test above, 8, includes it.
  EXPECT_EQ(cap, 7);

  wchar_t small[4];
  // Sizes are in bytes and the terminator counts: "text" needs five characters, so room for four
  // fails.
  EXPECT_EQ(s->CopyTo(int(sizeof small), small), E_FAIL);
  wchar_t fits[5];
  EXPECT_EQ(s->CopyTo(int(sizeof fits), fits), S_OK);
  EXPECT_STREQ(fits, L"text");

  BSTR b = SysAllocString(L"old");
  ASSERT_EQ(s->GetBSTR(&b), S_OK);  // frees what was in the slot
  EXPECT_EQ(SysStringLen(b), 4u);
  SysFreeString(b);
  EXPECT_EQ(s->GetBSTR(nullptr), E_FAIL);

  IUnknown* unk = nullptr;
  ASSERT_EQ(s->QueryInterface(uuidof<IWYKString>(), reinterpret_cast<void**>(&unk)), S_OK);
  EXPECT_EQ(unk, static_cast<IUnknown*>(s));
  unk->Release();
  s->Release();
}

TEST(HostString, SetFromBSTRRefusesSharedRepsAndTextsThatDoNotFit) {
  IWYKString* s = host::NewHostString(L"");
  BSTR seven = SysAllocString(L"1234567");
  BSTR eight = SysAllocString(L"12345678");
  // Eight characters and a terminator need nine places and the string has eight; seven characters
  // fill it exactly.
  EXPECT_EQ(s->SetFromBSTR(eight), E_FAIL);
  EXPECT_EQ(s->SetFromBSTR(seven), S_OK);
  EXPECT_STREQ(s->GetChars(), L"1234567");
  s->AddRef();
  // Refused because the count is 2, though an empty text would fit. Back at 1, the same call
  // succeeds, and a null BSTR empties the string.
  EXPECT_EQ(s->SetFromBSTR(nullptr), E_FAIL);
  s->Release();
  EXPECT_EQ(s->SetFromBSTR(nullptr), S_OK);
  EXPECT_EQ(s->Length(), 0);
  SysFreeString(seven);
  SysFreeString(eight);
  s->Release();
}

TEST(HostString, IsEqualComparesNativeRepsByCharacters) {
  IWYKString* a = host::NewHostString(L"ab");
  IWYKString* b = host::NewHostString(L"abc");
  IWYKString* c = host::NewHostString(L"ab");
  VARIANT_BOOL eq = 0;
  a->IsEqual(b, &eq);
  EXPECT_EQ(eq, VARIANT_FALSE);
  // Separate objects with the same text, so the match cannot come from comparing pointers.
  a->IsEqual(c, &eq);
  EXPECT_EQ(eq, VARIANT_TRUE);
  a->IsEqual(a, &eq);
  EXPECT_EQ(eq, VARIANT_TRUE);
  a->Release();
  b->Release();
  c->Release();
}

TEST(HostString, CreateNewAndDestroy) {
  IWYKString* s = host::NewHostString(L"x");
  IWYKString* n = nullptr;
  ASSERT_EQ(s->CreateNew(20, &n), S_OK);
  int cap = 0;
  n->GetCapacity(&cap);
  EXPECT_EQ(cap, 20);
  EXPECT_EQ(n->Length(), 0);
  n->AddRef();  // Destroy ignores the count
  // Frees the string although its count is 2, so n gets no Release afterwards.
  EXPECT_EQ(n->Destroy(), S_OK);
  s->Release();
}

TEST(HostString, StringTextReadsAnyRep) {
  IWYKString* s = host::NewHostString(L"gr\u00FC\u00DF");
  EXPECT_EQ(host::StringText(s), L"gr\u00FC\u00DF");
  EXPECT_EQ(host::StringText(nullptr), L"");
  s->Release();
}
