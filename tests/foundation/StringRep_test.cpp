/*
 * Checks the reference-counted block behind WYK::String through its COM-style interface
 * IWYKString, looking into its fields with FieldsOf where the interface does not show them. Most
 * cases borrow the rep of a String, which keeps its own reference, while reps made by CreateNew
 * belong to the test and must be released or destroyed. The stored length and capacity include the
 * terminator, whereas GetLength and GetCapacity leave it out.
 */
#include "foundation/StringRep.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "foundation/WYKString.h"
#include "platform/win32/windows.h"

namespace {

using WYK::String;
using WYKString::FieldsOf;

// Frees the string even when a failed ASSERT leaves the test early; SysFreeString accepts null.
struct BstrHolder {
  BSTR b = nullptr;
  ~BstrHolder() { SysFreeString(b); }
};

TEST(StringRep, QueryInterfaceAnswersTheThreeIdsWithTheRepItself) {
  String s(L"abc");
  IWYKString* rep = s.Rep();
  for (const IID& iid : {uuidof<IUnknown>(), uuidof<IAutoWYKString>(), uuidof<IWYKString>()}) {
    void* out = nullptr;
    ASSERT_EQ(rep->QueryInterface(iid, &out), S_OK);
    EXPECT_EQ(out, rep);
    // One reference belongs to s and one to the query, which is why each round ends with a
    // Release.
    EXPECT_EQ(FieldsOf(rep).refCount, 2);
    rep->Release();
  }
  // Starts non-null, so the check below proves that a refused query clears the output.
  void* out = rep;
  EXPECT_EQ(rep->QueryInterface(uuidof<IClassFactory>(), &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(FieldsOf(rep).refCount, 1);
  EXPECT_EQ(uuidof<IAutoWYKString>(), win32::GuidFromString("{2D3B7EC5-BF24-11CF-97E6-00C0DF492697}"));
  EXPECT_EQ(uuidof<IWYKString>(), win32::GuidFromString("{3904AA0E-3E8D-11D1-997F-00C0DF492697}"));
}

TEST(StringRep, AddRefAndReleaseReturnTheNewCount) {
  IWYKString* rep = nullptr;
  ASSERT_EQ(String().Rep()->CreateNew(3, &rep), S_OK);
  EXPECT_EQ(rep->AddRef(), 2u);
  EXPECT_EQ(rep->Release(), 1u);
  EXPECT_EQ(rep->Release(), 0u);  // deleted; the sanitizer build checks the block is freed
}

TEST(StringRep, SimpleQueries) {
  String s(L"abcd");
  IWYKString* rep = s.Rep();
  int n = -1, size = -1;
  VARIANT_BOOL b = 0;
  EXPECT_EQ(rep->GetLength(&n), S_OK);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(rep->Length(), 4);
  EXPECT_EQ(rep->GetCapacity(&n), S_OK);
  // Four characters would need five places, but the smallest capacity is 8, reported as 7 without
  // the terminator.
  EXPECT_EQ(n, 7);
  EXPECT_EQ(rep->GetLengthAndCharSize(&n, &size), S_OK);
  EXPECT_EQ(n, 4);
  // The size of one character in bytes, not of the text.
  EXPECT_EQ(size, 4);
  EXPECT_EQ(rep->GetTypeCode(), WYK_STRINGREP_NATIVE);
  EXPECT_EQ(rep->Spare(), 0);
  EXPECT_EQ(rep->IsEmpty(&b), S_OK);
  EXPECT_EQ(b, VARIANT_FALSE);
  EXPECT_EQ(String().Rep()->IsEmpty(&b), S_OK);
  EXPECT_EQ(b, VARIANT_TRUE);
  EXPECT_EQ(rep->IsShared(&b), S_OK);
  EXPECT_EQ(b, VARIANT_FALSE);
  String copy(s);
  EXPECT_EQ(rep->IsShared(&b), S_OK);
  EXPECT_EQ(b, VARIANT_TRUE);
}

// Writes in place, so it refuses a shared rep, whose other holders would see the change, and text
// that does not fit. With capacity 8, seven characters plus the terminator just fit and eight do
// not. A refusal leaves the old text as it was.
TEST(StringRep, SetFromBSTRLimits) {
  String s(L"abcdefg");  // capacity 8
  IWYKString* rep = s.Rep();
  BSTR seven = SysAllocString(L"1234567");
  BSTR eight = SysAllocString(L"12345678");
  {
    String other(s);
    EXPECT_EQ(rep->SetFromBSTR(seven), E_FAIL);  // shared
  }
  EXPECT_STREQ(s.CStr(), L"abcdefg");
  EXPECT_EQ(rep->SetFromBSTR(eight), E_FAIL);  // capacity characters do not fit
  EXPECT_STREQ(s.CStr(), L"abcdefg");
  // Fills the cached narrow copy first; if SetFromBSTR did not mark it invalid, the later ToNarrow
  // would still return "abcdefg".
  s.ToNarrow();
  EXPECT_EQ(rep->SetFromBSTR(seven), S_OK);
  EXPECT_STREQ(s.CStr(), L"1234567");
  EXPECT_EQ(FieldsOf(rep).length, 8u);
  EXPECT_EQ(FieldsOf(rep).narrowValid, 0);
  EXPECT_STREQ(s.ToNarrow(), "1234567");
  EXPECT_EQ(rep->SetFromBSTR(nullptr), S_OK);
  // A null BSTR counts as empty text, so just the terminator is left.
  EXPECT_EQ(FieldsOf(rep).length, 1u);
  EXPECT_EQ(s.CStr()[0], L'\0');
  SysFreeString(seven);
  SysFreeString(eight);
}

TEST(StringRep, GetBSTRFreesWhatTheSlotHeld) {
  String s(L"abc");
  EXPECT_EQ(s.Rep()->GetBSTR(nullptr), E_FAIL);
  BstrHolder out;
  out.b = SysAllocString(L"stale");
  ASSERT_EQ(s.Rep()->GetBSTR(&out.b), S_OK);  // the stale BSTR would leak otherwise
  EXPECT_EQ(SysStringLen(out.b), 3u);
  EXPECT_STREQ(out.b, L"abc");
  // An empty string comes back as a null BSTR, and the "abc" still in the slot is freed like the
  // stale one.
  ASSERT_EQ(String().Rep()->GetBSTR(&out.b), S_OK);
  EXPECT_EQ(out.b, nullptr);
}

TEST(StringRep, GetVariant) {
  VARIANT v;
  v.vt = VT_EMPTY;
  String s(L"abc");
  ASSERT_EQ(s.Rep()->GetVariant(&v), S_OK);
  EXPECT_EQ(v.vt, VT_BSTR);
  EXPECT_STREQ(v.bstrVal, L"abc");
  // Frees the returned BSTR, which belongs to the caller, and sets v back to VT_EMPTY for the next
  // call.
  VariantClear(&v);
  ASSERT_EQ(String().Rep()->GetVariant(&v), S_OK);
  EXPECT_EQ(v.vt, VT_BSTR);
  EXPECT_EQ(v.bstrVal, nullptr);
}

TEST(StringRep, CopyToNeedsRoomForTextAndTerminator) {
  String s(L"abc");
  wchar_t buffer[6];
  std::wmemset(buffer, L'#', 6);
  // The limit is in bytes: "abc" and its terminator take 4 characters of 4 bytes, so 15 is one too
  // few and nothing is written at all.
  EXPECT_EQ(s.Rep()->CopyTo(15, buffer), E_FAIL);
  EXPECT_EQ(buffer[0], L'#');
  EXPECT_EQ(s.Rep()->CopyTo(16, buffer), S_OK);
  // The two untouched marks show that nothing is written after the terminator.
  EXPECT_EQ(std::wmemcmp(buffer, L"abc\0##", 6), 0);
}

// The argument counts characters without the terminator, and the capacity is the larger of n + 1
// and 8. So 7 still gives 8, reported as 7, while 8 gives 9, reported as 8.
TEST(StringRep, CreateNew) {
  struct Case {
    unsigned n;
    int capacityMinusOne;
  } cases[] = {{0, 7}, {7, 7}, {8, 8}, {100, 100}};
  for (const Case& c : cases) {
    IWYKString* made = nullptr;
    ASSERT_EQ(String().Rep()->CreateNew(c.n, &made), S_OK);
    int cap = 0;
    made->GetCapacity(&cap);
    EXPECT_EQ(cap, c.capacityMinusOne);
    EXPECT_EQ(made->Length(), 0);
    EXPECT_EQ(FieldsOf(made).refCount, 1);
    made->Release();
  }
}

TEST(StringRep, DestroyDeletesAtOnce) {
  IWYKString* made = nullptr;
  ASSERT_EQ(String().Rep()->CreateNew(3, &made), S_OK);
  made->AddRef();
  // The count is 2 here, yet the rep is gone afterwards, so made must not be released or used
  // again.
  EXPECT_EQ(made->Destroy(), S_OK);  // whatever the count
}

TEST(StringRep, SharedEmptyRepHoldsItsOwnReference) {
  IWYKString* empty = WYKString::SharedEmptyRep();
  // Compared relative to this value, since other empty strings in the process may hold the same
  // rep.
  LONG before = FieldsOf(empty).refCount;
  EXPECT_GE(before, 1);
  {
    String a, b;
    // Default-constructed strings allocate nothing of their own; each adds a reference to this one
    // rep. Its own reference keeps the count from reaching zero when they go.
    EXPECT_EQ(FieldsOf(empty).refCount, before + 2);
  }
  EXPECT_EQ(FieldsOf(empty).refCount, before);
  EXPECT_EQ(FieldsOf(empty).capacity, 9u);
}

}  // namespace
