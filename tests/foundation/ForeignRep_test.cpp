// Reps made by other modules: copied when their layout is foreign, adopted when
// it is native.
#include <gtest/gtest.h>

#include <climits>

#include "foundation/StringOutParam.h"
#include "foundation/WYKString.h"
#include "tests/foundation/ForeignString.h"

namespace {

using testfakes::ForeignNativeRep;
using testfakes::ForeignString;
using WYK::String;
using WYKString::FieldsOf;

// The rep's length counts the terminator, so one is taken off: "hello" is stored with length 6 and
// gives five characters. Building from a count rather than up to the first zero keeps zeros inside
// the text visible to the comparisons.
std::wstring Text(const String& s) { return std::wstring(s.CStr(), FieldsOf(s.Rep()).length - 1); }

TEST(ForeignRep, AttachCopiesAForeignLayoutAndReleasesIt) {
  ForeignString foreign(L"hello");
  String s(L"old");
  s.Attach(&foreign);  // takes over the one reference
  // The count began at 1 and Attach used that reference up once the text was copied. Destroy stays
  // uncalled because this fake's Release only lowers the count.
  EXPECT_EQ(foreign.refs, 0);
  EXPECT_EQ(foreign.destroys, 0);
  EXPECT_EQ(Text(s), L"hello");
  EXPECT_EQ(FieldsOf(s.Rep()).length, 6u);
  // The buffer asked for includes the terminator: five characters plus one, times the size of
  // wchar_t.
  EXPECT_EQ(foreign.lastCopyBytes, 6 * int(sizeof(wchar_t)));
}

TEST(ForeignRep, AttachAdoptsOwnAndNativeReps) {
  String source(L"own");
  IWYKString* rep = source.Rep();
  // This extra reference is the one Attach takes over. source keeps its own, so the rep ends with
  // a count of 2, one for source and one for s.
  rep->AddRef();
  String s;
  s.Attach(rep);
  EXPECT_EQ(s.Rep(), rep);
  EXPECT_EQ(FieldsOf(rep).refCount, 2);

  ForeignNativeRep native(L"native");
  {
    // The inner scope makes t and u drop their references before destroys is read again. The count
    // goes from 1 after Attach to 2 with u, then to 0 at the closing brace.
    String t(L"before");
    t.Attach(&native);
    EXPECT_EQ(t.Rep(), &native);
    EXPECT_EQ(native.fields.refCount, 1);
    EXPECT_EQ(Text(t), L"native");
    String u(t);
    EXPECT_EQ(native.fields.refCount, 2);
    EXPECT_TRUE(u.IsEqual(String(L"native")));
    EXPECT_EQ(native.destroys, 0);
  }
  // This module's drop reached zero: the maker destroys it.
  EXPECT_EQ(native.destroys, 1);

  String n(L"x");
  n.Attach(nullptr);
  // Both strings are alive while their reps are compared, so equal pointers mean that empty
  // strings share one rep.
  EXPECT_EQ(n.Rep(), String().Rep());
}

TEST(ForeignRep, ChangingAnAdoptedNativeRepWorksInPlaceOrCopies) {
  ForeignNativeRep native(L"abc");
  // Two references: the maker's, and the one that Attach takes over without adding to the count.
  native.fields.refCount = 2;  // its maker keeps one
  {
    String t;
    t.Attach(&native);
    t.Append(L"d");  // shared: copied into an own rep
    EXPECT_NE(t.Rep(), &native);
    // The copy made t give up its reference, so the count fell from 2 to 1, and the maker's text
    // stays as it was.
    EXPECT_EQ(native.fields.refCount, 1);
    EXPECT_STREQ(native.chars, L"abc");
    EXPECT_EQ(Text(t), L"abcd");
  }
  // The count is set by hand and then raised to 2, so that Attach again has a reference to take
  // while the maker keeps one.
  native.fields.refCount = 1;
  native.AddRef();
  {
    String t;
    t.Attach(&native);
    // t is now the only holder. Four characters and the terminator need 5 of the 16 slots, so both
    // conditions for writing in place hold.
    native.fields.refCount = 1;  // the maker let go
    t.Append(L'!');  // unshared and room: written in place
    EXPECT_EQ(t.Rep(), &native);
    EXPECT_STREQ(native.chars, L"abc!");
    EXPECT_EQ(native.fields.length, 5u);
  }
  // One call for both blocks: after the first the maker's reference was still there, and t's
  // destructor in the second took the count from 1 to 0.
  EXPECT_EQ(native.destroys, 1);
}

TEST(ForeignRep, CopyFromBranchesOnCharacterSize) {
  struct Case {
    std::wstring text;
    int charSize;
    std::wstring expected;
  } cases[] = {
      {L"wide", int(sizeof(wchar_t)), L"wide"},
      {L"caf\xe9", 1, L"caf\u00e9"},  // ANSI bytes
      {L"two", 2, L""},               // any other size gives the empty string
      {L"", int(sizeof(wchar_t)), L""},
  };
  for (const Case& c : cases) {
    ForeignString foreign(c.text, c.charSize);
    // Starting from a text that no row expects shows that the rows with an empty result really
    // replace the old text.
    String s(L"previous");
    s.CopyFrom(&foreign);
    EXPECT_EQ(Text(s), c.expected);
    EXPECT_EQ(foreign.refs, 1);  // CopyFrom takes no reference
  }
  String s(L"x");
  s.CopyFrom(nullptr);
  EXPECT_EQ(s.Rep(), String().Rep());
}

TEST(ForeignRep, CopyFromForcesTheTerminatorInBothBranches) {
  for (int size : {int(sizeof(wchar_t)), 1}) {
    ForeignString foreign(L"abc", size);
    // The fake now puts an X where the terminator belongs, so the zero found at index 3 must have
    // been written by CopyFrom.
    foreign.writeTerminator = false;
    String s;
    s.CopyFrom(&foreign);
    EXPECT_EQ(Text(s), L"abc") << size;
    EXPECT_EQ(s.CStr()[3], L'\0');
  }
}

TEST(ForeignRep, CopyFromDistrustsTheForeignCountAndResults) {
  // A bad count or a failed length query has to be turned down before CopyTo is called, while a
  // failed copy shows only afterwards; copyCalled tells the two apart. Either way the target must
  // end as the shared empty rep and not keep its previous text.
  struct Case {
    int reportedCount;
    int charSize;
    HRESULT lengthResult;
    HRESULT copyResult;
    bool copyCalled;
  } cases[] = {
      {INT_MAX, int(sizeof(wchar_t)), S_OK, S_OK, false},  // (count + 1) x 4 does not fit
      {INT_MAX, 1, S_OK, S_OK, false},
      {0x7FFFFFF0, 1, S_OK, S_OK, false},  // no rep could hold it
      {-5, int(sizeof(wchar_t)), S_OK, S_OK, false},
      {3, int(sizeof(wchar_t)), E_FAIL, S_OK, false},
      {3, int(sizeof(wchar_t)), S_OK, E_FAIL, true},
      {3, 1, S_OK, E_UNEXPECTED, true},
  };
  for (const Case& c : cases) {
    ForeignString foreign(L"abc", c.charSize);
    foreign.reportedCount = c.reportedCount;
    foreign.lengthResult = c.lengthResult;
    foreign.copyResult = c.copyResult;
    String s(L"previous");
    s.CopyFrom(&foreign);
    EXPECT_EQ(s.Rep(), String().Rep()) << c.reportedCount;
    EXPECT_EQ(foreign.copyToCalls > 0, c.copyCalled) << c.reportedCount;
  }
}

TEST(ForeignRep, ALargerCountThanTheTextIsFilledWithZeros) {
  ForeignString foreign(L"abc");
  // The fake holds three characters but claims 40. Its CopyTo writes those three and one
  // terminator, so the zeros from index 4 to 40 have to come from the copying side.
  foreign.reportedCount = 40;
  String s;
  s.CopyFrom(&foreign);
  EXPECT_EQ(s.GetLength(), 40);
  EXPECT_STREQ(s.CStr(), L"abc");
  for (int i = 3; i <= 40; ++i) EXPECT_EQ(s.CStr()[i], L'\0') << i;
}

TEST(ForeignRep, IsEqualAgainstAForeignLayoutGoesThroughItsBSTR) {
  struct Case {
    const wchar_t* mine;
    const wchar_t* theirs;
    VARIANT_BOOL expected;
  } cases[] = {
      {L"", L"", VARIANT_TRUE},  // their BSTR is null
      {L"ab", L"abc", VARIANT_FALSE},
      {L"abc", L"ab", VARIANT_FALSE},
      {L"abc", L"abc", VARIANT_TRUE},
      {L"abc", L"abd", VARIANT_FALSE},
      {L"abc", L"", VARIANT_FALSE},
      {L"", L"a", VARIANT_FALSE},
  };
  for (const Case& c : cases) {
    ForeignString foreign(c.theirs);
    String mine(c.mine);
    // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a result that was never written
    // cannot pass for an answer.
    VARIANT_BOOL eq = 7;
    ASSERT_EQ(mine.Rep()->IsEqual(&foreign, &eq), S_OK);
    EXPECT_EQ(eq, c.expected) << c.mine << " / " << c.theirs;
    EXPECT_EQ(foreign.refs, 1);
  }
  ForeignNativeRep native(L"abc");
  VARIANT_BOOL eq = 0;
  ASSERT_EQ(String(L"abc").Rep()->IsEqual(&native, &eq), S_OK);
  EXPECT_EQ(eq, VARIANT_TRUE);
}

// A host call that returns a text with one reference.
HRESULT HostGetText(IWYKString** out, IWYKString* what) {
  *out = what;
  return S_OK;
}

TEST(ForeignRep, StringOutParamAttachesWhatTheCallReturned) {
  ForeignString foreign(L"from host");
  String s(L"old");
  {
    WYK::StringOutParam out(s);
    // The guard turns into the out pointer here, and the call stores the fake's first reference in
    // it. s changes only when the guard goes out of scope, so it is checked after the closing
    // brace.
    HostGetText(out, &foreign);
  }
  EXPECT_EQ(Text(s), L"from host");
  EXPECT_EQ(foreign.refs, 0);

  String t(L"old");
  { WYK::StringOutParam out(t); }  // nothing received: empty
  EXPECT_TRUE(t.IsEmpty());
}

}  // namespace
