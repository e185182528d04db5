/*
 * Checks the String class, a handle to a reference-counted rep that holds the characters, their
 * length and capacity, and a cached narrow copy. Most tests run one operation and then read the
 * raw fields as well as the text. Copies share a rep, so an operation that writes must first give
 * a shared string a rep of its own. Calls that hand out a buffer or a BSTR slot leave the string
 * unfinished until a second step, a handle's destruction or BstrToWykString, sets its length
 * again.
 */
#include "foundation/WYKString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/windows.h"

namespace {

using WYK::String;
using WYKString::FieldsOf;

// The reference is to the live fields of the current rep. It must be fetched again after an
// operation that may replace the rep.
const WYKString::RepFields& F(const String& s) { return FieldsOf(s.Rep()); }
LONG Count(const String& s) { return F(s).refCount; }
// Uses the stored length, not the first zero, so a wrong length shows up as a wrong text.
std::wstring Text(const String& s) { return std::wstring(s.CStr(), F(s).length - 1); }

TEST(WYKString, EmptyFormsShareTheModulesEmptyRep) {
  String byDefault;
  String fromEmpty(L"");
  String fromNull(static_cast<const wchar_t*>(nullptr));
  String fromNarrowNothing("", 1);
  String fromNullNarrow(static_cast<const char*>(nullptr), 0);
  String counted(L"abc", 0);
  // All of these must end at the one shared rep, recognisable by its capacity of 9; a newly made
  // empty rep has 8.
  for (const String* s : {&fromEmpty, &fromNull, &fromNarrowNothing, &fromNullNarrow, &counted}) {
    EXPECT_EQ(s->Rep(), byDefault.Rep());
    EXPECT_EQ(F(*s).length, 1u);
    EXPECT_EQ(F(*s).capacity, 9u);
    EXPECT_EQ(s->CStr()[0], L'\0');
  }
  // An empty std::wstring is the exception: it gets a rep of its own, with the minimum capacity
  // and a single reference.
  String fromEmptyStd(std::wstring{});
  EXPECT_NE(fromEmptyStd.Rep(), byDefault.Rep());
  EXPECT_EQ(F(fromEmptyStd).capacity, 8u);
  EXPECT_EQ(F(fromEmptyStd).length, 1u);
  EXPECT_EQ(Count(fromEmptyStd), 1);
}

// Pins the block byte by byte: the narrow pointer at 8, its valid flag at 16, the count at 20, the
// capacity at 24, the length at 28 and the characters from 32. Moving or resizing a field breaks
// this test. The eight bytes read for the pointer presume a 64-bit build.
TEST(WYKString, RepBlockLayout) {
  String s(L"abc");
  auto* base = reinterpret_cast<unsigned char*>(s.Rep());
  EXPECT_EQ(static_cast<void*>(base + 32), static_cast<const void*>(s.CStr()));
  EXPECT_EQ(s.Rep()->GetChars(), s.CStr());
  std::int32_t valid, count;
  std::uint32_t capacity, length;
  std::memcpy(&valid, base + 16, 4);
  std::memcpy(&count, base + 20, 4);
  std::memcpy(&capacity, base + 24, 4);
  std::memcpy(&length, base + 28, 4);
  EXPECT_EQ(valid, 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(capacity, 8u);
  EXPECT_EQ(length, 4u);
  void* narrow;
  std::memcpy(&narrow, base + 8, 8);
  EXPECT_EQ(narrow, nullptr);
  // The first conversion fills the pointer and sets the flag; until then both are zero.
  s.ToNarrow();
  std::memcpy(&narrow, base + 8, 8);
  std::memcpy(&valid, base + 16, 4);
  EXPECT_STREQ(static_cast<char*>(narrow), "abc");
  EXPECT_EQ(valid, 1);
}

// Capacity counts the terminator and is at least 8. Seven letters need exactly 8, eight letters
// need 9 and twelve need 13.
TEST(WYKString, CapacitiesFollowTheText) {
  struct Case {
    const wchar_t* text;
    unsigned capacity;
  } cases[] = {{L"a", 8}, {L"abcdefg", 8}, {L"abcdefgh", 9}, {L"abcdefghijkl", 13}};
  for (const Case& c : cases) {
    String s(c.text);
    EXPECT_EQ(F(s).capacity, c.capacity) << c.text;
    EXPECT_EQ(F(s).length, std::wcslen(c.text) + 1) << c.text;
    EXPECT_EQ(Text(s), c.text);
  }
}

TEST(WYKString, CountedConstructorStopsAtCountOrFirstZero) {
  EXPECT_EQ(Text(String(L"abcdef", 3)), L"abc");
  EXPECT_EQ(F(String(L"abcdef", 3)).length, 4u);
  // The count is only an upper limit: the zero at index 1 ends the text before the third
  // character, which gives length 2.
  const wchar_t oneThenZero[] = {L'x', 0, L'y', 0};
  EXPECT_EQ(Text(String(oneThenZero, 3)), L"x");
  EXPECT_EQ(F(String(oneThenZero, 3)).length, 2u);
  EXPECT_EQ(String(static_cast<const wchar_t*>(nullptr), 5).Rep(), String().Rep());
  try {
    // A negative count must end in the size exception, not in a read of a huge length.
    String bad(L"abc", -1);
    FAIL() << "no exception";
  } catch (const xmsg& e) {
    EXPECT_STREQ(e.what(), "WYK::String size too big");
  }
}

TEST(WYKString, NarrowConstructorPicksTheCodePage) {
  // The second argument selects the conversion: 1 reads the single byte E9 as ANSI, while 0 and 2
  // read the pair C3 A9 as UTF-8.
  String ansi("caf\xe9", 1);
  EXPECT_EQ(Text(ansi), L"caf\u00e9");
  // Four characters plus the terminator.
  EXPECT_EQ(F(ansi).length, 5u);
  EXPECT_EQ(F(ansi).capacity, 8u);
  String utf8("caf\xc3\xa9", 0);
  EXPECT_EQ(Text(utf8), L"caf\u00e9");
  String utf8Too("caf\xc3\xa9", 2);
  EXPECT_EQ(Text(utf8Too), L"caf\u00e9");
}

TEST(WYKString, RepeatedCharacter) {
  String x(3u, L'x');
  EXPECT_EQ(Text(x), L"xxx");
  EXPECT_EQ(F(x).capacity, 8u);
  // Twelve places plus the terminator are reserved, but the length ends at the first zero and so
  // is 1.
  String zeros(12u, L'\0');
  EXPECT_EQ(F(zeros).length, 1u);
  EXPECT_EQ(F(zeros).capacity, 13u);
  String none(0u, L'x');
  EXPECT_EQ(F(none).length, 1u);
  EXPECT_EQ(F(none).capacity, 8u);
}

// UINT_MAX plus one for the terminator would wrap to 0 in 32 bits, and 0x7FFFFFFF plus one no
// longer fits a signed int. The size has to be refused before the old rep is given up, which is
// why the text is checked again after the failures.
TEST(WYKString, SizesThatCannotBeRepresentedThrowInsteadOfWrapping) {
  EXPECT_THROW(String(UINT_MAX, L'x'), xmsg);
  EXPECT_THROW(String(0x7FFFFFFFu, L'x'), xmsg);
  String s(L"abc");
  EXPECT_THROW(s.PrepareBuffer(UINT_MAX), xmsg);
  EXPECT_EQ(Text(s), L"abc");
  EXPECT_THROW(s.Reserve(UINT_MAX), xmsg);
  EXPECT_THROW(s.Allocate(UINT_MAX), xmsg);
  EXPECT_EQ(Text(s), L"abc");

  // Starts as a non-null value that is never dereferenced, so the null found afterwards proves
  // that CreateNew cleared it. The interface reports the failure by its result code, not by an
  // exception.
  IWYKString* made = reinterpret_cast<IWYKString*>(1);
  EXPECT_EQ(s.Rep()->CreateNew(UINT_MAX, &made), E_OUTOFMEMORY);
  EXPECT_EQ(made, nullptr);
}

TEST(WYKString, StdWStringWithEmbeddedZeroHasNoUninitialisedCharacter) {
  std::wstring source(L"a\0b", 3);
  String s(source);
  EXPECT_EQ(s.GetLength(), 3);
  EXPECT_EQ(F(s).length, 4u);
  // Copying stops at the embedded zero, so the 'b' is absent, yet the length still covers three
  // characters. The places behind the zero must be filled with zeros.
  const wchar_t expected[] = {L'a', 0, 0, 0};
  EXPECT_EQ(std::wmemcmp(s.CStr(), expected, 4), 0);

  String same(source);
  EXPECT_TRUE(s.IsEqual(same));
  VARIANT_BOOL eq = VARIANT_FALSE;
  ASSERT_EQ(s.Rep()->IsEqual(same.Rep(), &eq), S_OK);
  EXPECT_EQ(eq, VARIANT_TRUE);

  BSTR b = nullptr;
  ASSERT_EQ(s.Rep()->GetBSTR(&b), S_OK);
  ASSERT_NE(b, nullptr);
  // A BSTR carries its own count, so all three characters arrive despite the zeros. The caller
  // owns it and frees it.
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(std::wmemcmp(b, expected, 3), 0);
  SysFreeString(b);
}

TEST(WYKString, CopiesShareAndAssignmentTakesTheNewReferenceFirst) {
  String a(L"text");
  String b(a);
  EXPECT_EQ(a.Rep(), b.Rep());
  EXPECT_EQ(Count(a), 2);
  // On a sole holder, dropping the old reference first would destroy the rep before it could be
  // taken again.
  a = a;
  EXPECT_EQ(Count(a), 2);
  EXPECT_EQ(Text(a), L"text");
  String c(L"other");
  c = a;
  EXPECT_EQ(Count(a), 3);
  // Assigning text gives c another rep, so the count on the old one falls from 3 to 2.
  c = L"fresh";
  EXPECT_EQ(Count(a), 2);
  EXPECT_EQ(Text(c), L"fresh");
  // A released string is empty and still usable, as the second release shows.
  b.Release();
  EXPECT_EQ(Count(a), 1);
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(b.ReleaseInPlace(), &b);
}

TEST(WYKString, MakeUniqueCopiesOnlyWhenShared) {
  String a(L"abcdefghij");  // capacity 11
  IWYKString* rep = a.Rep();
  a.MakeUnique();
  EXPECT_EQ(a.Rep(), rep);
  String b(a);
  b.MakeUnique();
  EXPECT_NE(b.Rep(), rep);
  // The copy keeps the capacity of its source, ten letters plus the terminator.
  EXPECT_EQ(F(b).capacity, 11u);
  EXPECT_EQ(Text(b), L"abcdefghij");
  EXPECT_EQ(Count(a), 1);
  EXPECT_EQ(Count(b), 1);

  String empty;
  // The shared empty rep must never be written to, so even a lone empty string gets a copy, again
  // with capacity 9.
  empty.MakeUnique();
  EXPECT_NE(empty.Rep(), String().Rep());
  EXPECT_EQ(F(empty).capacity, 9u);
}

TEST(WYKString, ReserveAndAllocate) {
  String a(L"abc");
  IWYKString* rep = a.Rep();
  a.Reserve(8);
  EXPECT_EQ(a.Rep(), rep);
  a.Reserve(20);
  EXPECT_EQ(F(a).capacity, 20u);
  EXPECT_EQ(Text(a), L"abc");
  a.Reserve(2);  // below the length: the text is kept
  EXPECT_EQ(Text(a), L"abc");
  EXPECT_GE(F(a).capacity, 8u);
  String shared(a);
  // The capacity already suffices, but the rep is shared, so reserving still has to make a copy.
  a.Reserve(F(a).capacity);
  EXPECT_NE(a.Rep(), shared.Rep());
  EXPECT_EQ(Text(shared), L"abc");

  // Unlike Reserve, this discards the text. The request for 3 is raised to the minimum of 8.
  wchar_t* p = a.Allocate(3);
  EXPECT_EQ(p, a.CStr());
  EXPECT_EQ(F(a).capacity, 8u);
  EXPECT_EQ(F(a).length, 1u);
  EXPECT_EQ(p[0], L'\0');
}

TEST(WYKString, AppendGrowsByHalf) {
  String s(L"abc");
  s.Append(L"defghi");
  EXPECT_EQ(F(s).length, 10u);
  // Growth takes the needed size plus half of it: 4 + 6 = 10 gives 15, and below 8 + 1 = 9 gives
  // 13, with the half rounded down.
  EXPECT_EQ(F(s).capacity, 15u);
  EXPECT_EQ(Text(s), L"abcdefghi");

  String t(L"abcdefg");  // capacity 8, length 8
  t.Append(L'h');        // needed 9
  EXPECT_EQ(F(t).capacity, 13u);
  EXPECT_EQ(Text(t), L"abcdefgh");

  String u(L"ab");
  u.Append(String(L"cd")).Append(L'e').Append(L"");
  EXPECT_EQ(Text(u), L"abcde");
  // Five letters and the terminator fit into 8, so no growth takes place.
  EXPECT_EQ(F(u).capacity, 8u);
  u.Append(static_cast<const wchar_t*>(nullptr));
  EXPECT_EQ(Text(u), L"abcde");
}

TEST(WYKString, AppendToASharedStringLeavesTheOtherHolderAlone) {
  String a(L"abc");
  String b(a);
  b.Append(L"d");
  EXPECT_EQ(Text(a), L"abc");
  EXPECT_EQ(Text(b), L"abcd");
  String e;
  e.Append(L'x');
  EXPECT_EQ(Text(e), L"x");
  // Had the append written into the shared empty rep, each new default string would now hold "x".
  EXPECT_EQ(F(String()).length, 1u);
}

// Each source lies in, or shares, the buffer that the growth step replaces.
TEST(WYKString, AppendingOrReplacingWithItselfReadsTheTextBeforeTheChange) {
  String a(L"abcdefg");  // full: the append must grow
  a.Append(a.CStr());
  EXPECT_EQ(Text(a), L"abcdefgabcdefg");

  String b(L"abcdefg");
  b.Append(b);
  EXPECT_EQ(Text(b), L"abcdefgabcdefg");

  String c(L"abcdefg");
  // The source points into the middle of the buffer that is being replaced, so its text "efg" has
  // to be read before the old rep goes.
  c.Append(c.CStr() + 4);
  EXPECT_EQ(Text(c), L"abcdefgefg");

  String d(L"abcdefg");
  // Removes "bc" and inserts the whole old text between "a" and "defg".
  d.Replace(1, 2, d);
  EXPECT_EQ(Text(d), L"aabcdefgdefg");

  String e(L"abcdefg");
  e.Replace(7, 0, e);
  EXPECT_EQ(Text(e), L"abcdefgabcdefg");
}

TEST(WYKString, Replace) {
  struct Case {
    const wchar_t* text;
    unsigned pos, count;
    const wchar_t* other;
    const wchar_t* expected;
  } cases[] = {
      {L"abcdef", 1, 2, L"XY", L"aXYdef"},        // same size
      {L"abcdef", 1, 2, L"", L"adef"},            // erase only
      {L"abcdef", 2, 100, L"Z", L"abZ"},          // count beyond the end
      {L"abcdef", 4, 2, L"", L"abcd"},            // erase to the end
      {L"abcdef", 0, 0, L"++", L"++abcdef"},      // insert only
      {L"abcdef", 6, 3, L"gh", L"abcdefgh"},      // at the end: appends whatever the count
      {L"abcdef", 6, 0, L"", L"abcdef"},          //
      {L"abc", 1, 1, L"0123456789", L"a0123456789c"},  // grows to exactly the new length
      {L"", 0, 5, L"new", L"new"},
  };
  for (const Case& c : cases) {
    String s(c.text);
    s.Replace(c.pos, c.count, String(c.other));
    EXPECT_EQ(Text(s), c.expected) << c.text << " " << c.pos << " " << c.count << " " << c.other;
    // Each way of moving the tail has to leave a terminator at the new end.
    EXPECT_EQ(s.CStr()[s.GetLength()], L'\0');
  }
  String grown(L"abc");  // capacity 8, length 4: new length 13 is reserved exactly
  grown.Replace(1, 1, String(L"0123456789"));
  // Append's growth by half would have given 19 here.
  EXPECT_EQ(F(grown).capacity, 13u);

  String shared(L"abcdef");
  String other(shared);
  shared.Replace(0, 1, String(L"Z"));
  EXPECT_EQ(Text(other), L"abcdef");
  EXPECT_EQ(Text(shared), L"Zbcdef");

  String s(L"abc");
  // Position 3 is the end and still allowed; 4 lies beyond it and throws before anything is
  // changed.
  EXPECT_THROW(s.Replace(4, 0, String(L"x")), xmsg);
  EXPECT_EQ(Text(s), L"abc");
}

TEST(WYKString, ToNarrowKeepsItsCachedCopyWhileTheTextIsUnchanged) {
  String s(L"caf\u00e9");
  const char* first = s.ToNarrow();
  EXPECT_STREQ(first, "caf\xe9");
  const char* second = s.ToNarrow();
  EXPECT_EQ(second, first);
  EXPECT_STREQ(first, "caf\xe9");  // the first pointer is still valid
  // The change makes the cached copy stale, so the next call converts again. The earlier pointers
  // are not read after this point.
  s.Append(L"!");
  EXPECT_STREQ(s.ToNarrow(), "caf\xe9!");
}

TEST(WYKString, ToNarrowOnASharedStringLeavesTheOtherHolderAlone) {
  String a(L"abc");
  const char* cached = a.ToNarrow();
  String b(a);
  const char* mine = b.ToNarrow();
  // Asking for narrow text counts as a write to the rep, so b moves to its own even though the
  // shared one already has a cached copy. The pointer held through a therefore stays usable.
  EXPECT_NE(b.Rep(), a.Rep());
  EXPECT_STREQ(mine, "abc");
  EXPECT_EQ(F(a).narrow, cached);
  EXPECT_EQ(F(a).narrowValid, 1);
  EXPECT_EQ(a.ToNarrow(), cached);
  EXPECT_STREQ(String().ToNarrow(), "");
}

TEST(WYKString, PrepareBufferAndReleaseBuffer) {
  String s(L"old text here");  // capacity 14
  IWYKString* rep = s.Rep();
  // Fills the cache first, so the checks below can show that preparing the buffer drops it.
  s.ToNarrow();
  {
    WYK::StringBufferHandle h = s.PrepareBuffer(10);
    EXPECT_EQ(s.Rep(), rep);  // reused: unshared and large enough
    EXPECT_EQ(F(s).narrow, nullptr);
    EXPECT_EQ(F(s).narrowValid, 0);
    EXPECT_EQ(F(s).length, 1u);
    // A zero is placed right behind the ten requested characters, so a writer who uses all of them
    // still ends with a terminator.
    EXPECT_EQ(h.Get()[10], L'\0');
    std::wcscpy(h.Get(), L"written");
  }
  // The handle's destruction at the end of the block has measured the new text; until then the
  // length stood at 1.
  EXPECT_EQ(Text(s), L"written");

  String shared(s);
  {
    auto h = s.PrepareBuffer(3);
    EXPECT_NE(s.Rep(), shared.Rep());
    // The new rep is sized for the request, not copied from the old capacity of 14.
    EXPECT_EQ(F(s).capacity, 8u);
    std::wcscpy(h, L"abc");
  }
  EXPECT_EQ(Text(s), L"abc");
  EXPECT_EQ(Text(shared), L"written");
}

TEST(WYKString, ReleaseBufferAfterAWriterFilledTheWholeBuffer) {
  String s;
  {
    auto h = s.PrepareBuffer(7);  // capacity 8
    ASSERT_EQ(F(s).capacity, 8u);
    // Eight characters also overwrite the terminator's place. On release no zero is found within
    // the capacity, so the last place is set to zero and seven characters remain.
    std::wmemset(h.Get(), L'z', 8);  // no terminator inside the capacity
  }
  EXPECT_EQ(F(s).length, 8u);
  EXPECT_EQ(s.CStr()[7], L'\0');
  EXPECT_EQ(Text(s), L"zzzzzzz");
}

TEST(WYKString, BstrSlotAndBstrToWykString) {
  struct Case {
    const wchar_t* chars;
    UINT count;
    std::uint32_t length;
    const wchar_t* text;
  } cases[] = {
      {L"abc", 3, 4, L"abc"},
      {L"", 0, 1, L""},
      {L"ab\0", 3, 3, L"ab"},  // a BSTR ending in 0 keeps its count
      {L"abcdefghij", 10, 11, L"abcdefghij"},
  };
  for (const Case& c : cases) {
    String s(L"previous");
    // Asking for the slot gives up the previous text and yields a null BSTR to be filled; the
    // conversion below must follow before the string is read.
    BSTR* slot = s.BstrSlot();
    EXPECT_EQ(*slot, nullptr);
    *slot = SysAllocStringLen(c.chars, c.count);
    BstrToWykString(s);
    // A terminator is added only if the last counted character is not already zero: "abc" gives 4,
    // while "ab" with a counted zero stays at 3.
    EXPECT_EQ(F(s).length, c.length) << c.text;
    EXPECT_EQ(F(s).capacity, c.length < 8 ? 8u : c.length);
    EXPECT_EQ(s.CStr()[c.length - 1], L'\0');
    EXPECT_STREQ(s.CStr(), c.text);
    EXPECT_EQ(Count(s), 1);
  }
  String n(L"x");
  n.BstrSlot();
  BstrToWykString(n);
  // A slot left null turns into the shared empty rep.
  EXPECT_EQ(n.Rep(), String().Rep());
}

TEST(WYKString, IsEqualBetweenOwnStrings) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    bool equal;
  } cases[] = {{L"", L"", true}, {L"abc", L"abc", true}, {L"ab", L"abc", false},
               {L"abc", L"abd", false}, {L"", L"a", false}};
  for (const Case& c : cases) {
    String a(c.a), b(c.b);
    EXPECT_EQ(a.IsEqual(b), c.equal) << c.a << " / " << c.b;
    // The operands are swapped, so the comparison is checked in both directions.
    EXPECT_EQ(b == a, c.equal);
    VARIANT_BOOL v;
    ASSERT_EQ(a.Rep()->IsEqual(b.Rep(), &v), S_OK);
    // VARIANT_TRUE is -1, so the result is compared with the constants and not with a bool.
    EXPECT_EQ(v, c.equal ? VARIANT_TRUE : VARIANT_FALSE);
  }
}

TEST(WYKString, ManyThreadsCopyAndDropOneRep) {
  String shared(L"shared text");
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&shared] {
      for (int i = 0; i < 20000; ++i) {
        // Each round adds a reference to the shared rep and drops it again by assignment, while
        // the default strings put the same load on the shared empty rep. A lost update would leave
        // a wrong count or free the rep too early.
        String copy(shared);
        String empty;
        copy = empty;
      }
    });
  for (auto& t : threads) t.join();
  // Read only after all threads have joined, so no other thread can still change the count.
  EXPECT_EQ(Count(shared), 1);
}

}  // namespace
