/*
 * Checks the reference-counted bit set representation: its memory layout, its guarded deletion,
 * its copying reads and clones, and CreateFrom, which turns any IWYKBitset into a rep. Create
 * returns a rep with count 0, so it is normally put into a Held at once, which keeps it alive for
 * the test. Bits past the stored words are described by a fill word, so words and fill are checked
 * side by side. The fakes for foreign sets record what CreateFrom asked of them and whether it
 * left references behind.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>

#include "foundation/BitsetRep.h"
#include "platform/host/IRecordDataPixMap.h"
#include "tests/foundation/ForeignBitset.h"

namespace {

using testfakes::ForeignBitset;
using testfakes::NativeForeignBitset;
using WYK::BitsetRep;

// Holds the first reference of a rep of this module.
struct Held {
  explicit Held(BitsetRep* r) : rep(r) { rep->AddRef(); }
  ~Held() { rep->Release(); }
  // A copy would release the same reference a second time, since only the constructor from a
  // pointer adds one.
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  BitsetRep* operator->() const { return rep; }
  BitsetRep* rep;
};

std::vector<DWORD> WordsOf(const BitsetRep* rep) {
  return std::vector<DWORD>(rep->Words(), rep->Words() + rep->WordCount());
}

TEST(BitsetRep, LayoutIsTheSharedOne) {
  Held r(BitsetRep::Create(3, 0));
  // Offsets are counted from the IWYKBitset pointer, which is what other modules hold. The table
  // pointer takes 8 bytes and the three 4-byte fields 12, so the words start at 8 + 12 = 20.
  const char* base = reinterpret_cast<const char*>(static_cast<IWYKBitset*>(r.rep));
  EXPECT_EQ(reinterpret_cast<const char*>(&WYK::FieldsOf(r.rep)) - base, 8);
  EXPECT_EQ(reinterpret_cast<const char*>(r->Words()) - base, 20);
  EXPECT_EQ(r->RefCount(), 1);
  EXPECT_EQ(r->GetTypeCode(), 1);
  NativeForeignBitset f(1, 3, 0, 0, 0, 0);
  EXPECT_EQ(reinterpret_cast<char*>(&f.fields) - reinterpret_cast<char*>(static_cast<IWYKBitset*>(&f)),
            std::ptrdiff_t(WYK::kBitsetFieldsOffset));
  EXPECT_EQ(reinterpret_cast<char*>(f.words) - reinterpret_cast<char*>(static_cast<IWYKBitset*>(&f)),
            std::ptrdiff_t(WYK::kBitsetWordsOffset));
}

TEST(BitsetRep, NewRepHasTwoWordsAtLeastAndStartsAtZero) {
  // No Held here: the count must still be 0 for Destroy to delete the rep, and r must not be used
  // afterwards.
  BitsetRep* r = BitsetRep::Create(0, 0);
  EXPECT_EQ(r->RefCount(), 0);
  EXPECT_EQ(r->WordCount(), 2u);
  EXPECT_EQ(r->Fill(), 0u);
  EXPECT_EQ(r->Destroy(), S_OK);  // count 0: deleted
}

TEST(BitsetRep, DestroyRefusesWhileReferenced) {
  Held r(BitsetRep::Create());
  EXPECT_EQ(r->Destroy(), E_FAIL);
}

TEST(BitsetRep, GetWordsCopiesAtMostTheWordCount) {
  Held r(BitsetRep::Create(3, 0));
  r->Words()[0] = 1;
  r->Words()[1] = 2;
  r->Words()[2] = 3;
  // The 9s mark slots the calls must not touch. Asking for 2 of 3 words gives S_FALSE and leaves
  // out[2] alone; asking for 4 copies 3, gives S_OK and leaves out[3] alone.
  DWORD out[4] = {9, 9, 9, 9};
  DWORD fill = 9;
  EXPECT_EQ(r->GetWords(2, out, &fill), S_FALSE);
  EXPECT_EQ(fill, 0u);
  EXPECT_EQ(out[1], 2u);
  EXPECT_EQ(out[2], 9u);
  EXPECT_EQ(r->GetWords(4, out, &fill), S_OK);
  EXPECT_EQ(out[2], 3u);
  EXPECT_EQ(out[3], 9u);
  EXPECT_EQ(r->GetWords(0, out, &fill), S_FALSE);
  int count = 0;
  EXPECT_EQ(r->GetWordCount(&count), S_OK);
  EXPECT_EQ(count, 3);
}

TEST(BitsetRep, GetWordsRefusesANegativeCountAndNullPointers) {
  Held r(BitsetRep::Create());
  DWORD out[2];
  // Refused calls must not write, so fill has to keep this value.
  DWORD fill = 7;
  EXPECT_EQ(r->GetWords(-1, out, &fill), E_INVALIDARG);
  EXPECT_EQ(r->GetWords(INT_MIN, out, &fill), E_INVALIDARG);
  EXPECT_EQ(r->GetWords(2, nullptr, &fill), E_INVALIDARG);
  EXPECT_EQ(r->GetWords(2, out, nullptr), E_INVALIDARG);
  EXPECT_EQ(fill, 7u);
}

TEST(BitsetRep, CloneGrowsWithTheFillWord) {
  Held all(BitsetRep::Create(2, BitsetRep::kAllOnes));
  // A word that differs from the fill shows that growth copies the two old words and takes only
  // words 2 and 3 from the fill.
  all->Words()[0] = 5;
  Held bigger(all->Clone(4));
  EXPECT_EQ(WordsOf(bigger.rep), (std::vector<DWORD>{5, BitsetRep::kAllOnes, BitsetRep::kAllOnes, BitsetRep::kAllOnes}));
  EXPECT_EQ(bigger->Fill(), BitsetRep::kAllOnes);
  Held same(bigger->Clone(1));  // never smaller than it is
  EXPECT_EQ(same->WordCount(), 4u);
  Held capped(all->Clone(BitsetRep::kMaxWords + 100));
  EXPECT_EQ(capped->WordCount(), BitsetRep::kMaxWords);

  // This overload returns a rep that already carries the caller's reference. A Held would add a
  // second one and leak it, so the test ends with a plain Release.
  IWYKBitset* c = nullptr;
  ASSERT_EQ(all->Clone(&c), S_OK);
  ASSERT_TRUE(BitsetRep::IsOwn(c));
  EXPECT_EQ(WYK::FieldsOf(c).refCount, 1);
  EXPECT_EQ(WYK::WordsOf(c)[0], 5u);
  c->Release();
}

TEST(BitsetRep, SetStoredNeverWritesBeyondTheWords) {
  Held r(BitsetRep::Create());
  // Two words store bits 0 to 63. Bit 63 is bit 31 of word 1, hence 0x80000000; bit 64 would need
  // a third word, so SetStored returns false instead of growing.
  EXPECT_TRUE(r->SetStored(63));
  EXPECT_FALSE(r->SetStored(64));
  EXPECT_EQ(WordsOf(r.rep), (std::vector<DWORD>{0, 0x80000000u}));
  r->SetAll();
  EXPECT_EQ(r->Fill(), BitsetRep::kAllOnes);
  EXPECT_EQ(WordsOf(r.rep), (std::vector<DWORD>{BitsetRep::kAllOnes, BitsetRep::kAllOnes}));
}

TEST(BitsetRep, QueryInterfaceAnswersItsTwoInterfaces) {
  Held r(BitsetRep::Create());
  void* p = nullptr;
  ASSERT_EQ(r->QueryInterface(uuidof<IWYKBitset>(), &p), S_OK);
  EXPECT_EQ(p, static_cast<IWYKBitset*>(r.rep));
  EXPECT_EQ(r->RefCount(), 2);
  r->Release();
  ASSERT_EQ(r->QueryInterface(uuidof<IUnknown>(), &p), S_OK);
  r->Release();
  // Starts non-null, so that the null below proves the failed query cleared it.
  p = &p;
  EXPECT_EQ(r->QueryInterface(uuidof<IRecordDataPixMap>(), &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
}

TEST(BitsetRepCreateFrom, NullAndOwnReps) {
  Held empty(BitsetRep::CreateFrom(nullptr));
  EXPECT_EQ(WordsOf(empty.rep), (std::vector<DWORD>{0, 0}));
  EXPECT_EQ(empty->Fill(), 0u);

  Held own(BitsetRep::Create(3, BitsetRep::kAllOnes));
  own->Words()[1] = 0x10;
  Held copy(BitsetRep::CreateFrom(own.rep));
  EXPECT_NE(copy.rep, own.rep);
  EXPECT_EQ(WordsOf(copy.rep), WordsOf(own.rep));
  EXPECT_EQ(copy->Fill(), BitsetRep::kAllOnes);
  EXPECT_EQ(own->RefCount(), 1);
}

TEST(BitsetRepCreateFrom, ForeignSetIsReadThroughItsInterface) {
  ForeignBitset foreign({0xA, 0xB, 0xC}, 0);
  Held r(BitsetRep::CreateFrom(&foreign));
  EXPECT_EQ(WordsOf(r.rep), (std::vector<DWORD>{0xA, 0xB, 0xC}));
  EXPECT_EQ(foreign.askedWords, 3);
  EXPECT_EQ(foreign.refs, 1);
  EXPECT_EQ(foreign.destroys, 0);
}

TEST(BitsetRepCreateFrom, WordsTheForeignSetDidNotHaveTakeItsFill) {
  // One word is delivered but a rep has at least two, so word 1 must come from the fill. Left at
  // zero, it would turn off bits 32 to 63.
  ForeignBitset foreign({0x1}, BitsetRep::kAllOnes);
  Held r(BitsetRep::CreateFrom(&foreign));
  EXPECT_EQ(WordsOf(r.rep), (std::vector<DWORD>{0x1, BitsetRep::kAllOnes}));
  EXPECT_EQ(r->Fill(), BitsetRep::kAllOnes);
}

TEST(BitsetRepCreateFrom, ForeignWordCountIsBounded) {
  struct Case {
    int reported;
    // The reported count is clamped on both sides before it is used to allocate and to ask for
    // words.
    std::uint32_t words;
  } cases[] = {{INT_MAX, BitsetRep::kMaxWords}, {-5, 2}, {0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    ForeignBitset foreign({0x3, 0x4}, 0);
    foreign.reportCount = true;
    foreign.reportedCount = c.reported;
    Held r(BitsetRep::CreateFrom(&foreign));
    EXPECT_EQ(r->WordCount(), c.words);
    EXPECT_EQ(foreign.askedWords, int(c.words));
  }
}

TEST(BitsetRepCreateFrom, AFailedReadGivesTheEmptySet) {
  ForeignBitset foreign({0xFF, 0xFF}, BitsetRep::kAllOnes);
  // The fake returns this before it writes anything, so neither its words nor its all-ones fill
  // may show up in the result.
  foreign.wordsResult = E_FAIL;
  Held r(BitsetRep::CreateFrom(&foreign));
  EXPECT_EQ(WordsOf(r.rep), (std::vector<DWORD>{0, 0}));
  EXPECT_EQ(r->Fill(), 0u);
}

TEST(BitsetRepCreateFrom, NativeForeignRepIsReadInPlace) {
  // This fake answers GetWordCount and GetWords with E_NOTIMPL, so the right words can only come
  // from reading its fields directly.
  NativeForeignBitset native(1, 3, 0, 0x11, 0x22, 0x33);
  Held r(BitsetRep::CreateFrom(&native));
  EXPECT_EQ(WordsOf(r.rep), (std::vector<DWORD>{0x11, 0x22, 0x33}));
  EXPECT_EQ(native.fields.refCount, 1);

  // Only one word is declared, so the zeros after it in the array must not be read as part of the
  // set.
  NativeForeignBitset one(1, 1, BitsetRep::kAllOnes, 0x5, 0, 0);
  Held r1(BitsetRep::CreateFrom(&one));
  EXPECT_EQ(WordsOf(r1.rep), (std::vector<DWORD>{0x5, BitsetRep::kAllOnes}));
}

}  // namespace
