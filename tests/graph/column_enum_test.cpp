// The column enumerators: ranges, skipping, and reading a column that the
// table changes or replaces while the enumerator lives.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>

#include "TableFakes.h"
#include "graph/CEnumColumnFloat.h"
#include "graph/CEnumColumnFloatPix.h"
#include "host/services/ObjectStream.h"

using tabletest::Table;

namespace {

// One reference to an enumerator.
template <class I>
struct Enum {
  I* e = nullptr;
  // Gives back the one reference that the creating call stored in e. After a refused creation e is
  // null and nothing is released.
  ~Enum() {
    if (e) e->Release();
  }
  I* operator->() const { return e; }
};

// A table with one column of rows 0, 1, ..., n - 1.
struct Rows : ::testing::Test {
  // The value of a row equals its index, so an expected value in a test is also the position it
  // was read from. Make needs a table without columns, because it fills column 0 whatever number
  // the new column gets.
  void Make(int n) {
    table.AddColumn(L"x");
    std::vector<float> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0.0f);
    table.Fill(0, v);
  }
  Enum<IEnumFloatEx> Open(int start, int end, int column = 0) {
    Enum<IEnumFloatEx> en;
    EXPECT_EQ(table->CreateColumnEnum(column, start, end, &en.e), S_OK);
    return en;
  }
  // Makes a single Next call and cuts the buffer to the count it reports, so the result at the end
  // of the range is an empty vector. The call moves e, and a second ReadAll continues where the
  // first stopped.
  std::vector<float> ReadAll(IEnumFloatEx* e, int n = 100) {
    std::vector<float> v(static_cast<std::size_t>(n));
    int got = 0;
    e->Next(n, v.data(), &got);
    v.resize(std::size_t(got));
    return v;
  }
  Table table;
};

TEST_F(Rows, DeliversFromStartToBeforeEndThenResetsToRowZero) {
  Make(10);
  auto e = Open(2, 4);
  // The buffer has room for 8 rows but the range from 2 to 4 holds two. A short delivery still
  // counts as S_OK; S_FALSE comes with the next call, which finds nothing left.
  float buf[8] = {};
  int got = -1;
  EXPECT_EQ(e->Next(8, buf, &got), S_OK);
  EXPECT_EQ(got, 2);
  EXPECT_EQ(buf[0], 2.0f);
  EXPECT_EQ(buf[1], 3.0f);
  EXPECT_EQ(e->Next(8, buf, &got), S_FALSE);
  EXPECT_EQ(got, 0);
  int pos = -1;
  EXPECT_EQ(e->GetPosition(&pos), S_OK);
  EXPECT_EQ(pos, 4);
  // Reset goes to row 0 and not back to the start of 2, while the end of 4 stays in force, so the
  // next read gives rows 0 to 3.
  EXPECT_EQ(e->Reset(), S_OK);
  e->GetPosition(&pos);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(ReadAll(e.e), (std::vector<float>{0, 1, 2, 3}));
}

TEST_F(Rows, NextCopiesAtMostWhatWasAsked) {
  Make(10);
  auto e = Open(0, INT_MAX);
  float buf[3] = {};
  int got = 0;
  EXPECT_EQ(e->Next(3, buf, &got), S_OK);
  EXPECT_EQ(got, 3);
  // Asking for zero rows succeeds, unlike a read at the end of the range, which also delivers
  // nothing but answers S_FALSE. Neither this call nor the refused negative one moves the
  // position, so it is still 3.
  EXPECT_EQ(e->Next(0, buf, &got), S_OK);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(e->Next(-1, buf, &got), E_INVALIDARG);
  EXPECT_EQ(got, 0);
  int pos = 0;
  e->GetPosition(&pos);
  EXPECT_EQ(pos, 3);
}

TEST_F(Rows, SkipStopsAtTheNearerLimitAndNeverBeforeRowZero) {
  Make(10);
  // moved is the expected signed step. Forward, the limit is the smaller of end and the 10 rows:
  // from 1 with end 5, a skip of 100 moves 4. Backward, the limit is row 0.
  struct Case {
    int start;
    int end;
    int n;
    int moved;
  } cases[] = {
      {1, INT_MAX, 100, 9},      // to the length
      {1, 5, 100, 4},            // to the end
      {3, INT_MAX, 2, 2},
      {3, INT_MAX, 7, 7},        // exactly to the length
      {0, INT_MAX, INT_MAX, 10}, // no 32-bit overflow
      {5, INT_MAX, INT_MAX, 5},
      {3, INT_MAX, -2, -2},
      {3, INT_MAX, -5, -3},      // stops at row 0
      {5, INT_MAX, INT_MIN, -5},
      {12, INT_MAX, 5, 0},       // beyond the length: no move backward
      {12, INT_MAX, 0, 0},
      {8, 6, 1, 0},              // beyond the end
      {0, 0, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.end << " " << c.n);
    auto e = Open(c.start, c.end);
    // No case expects 12345, so a Skip that leaves the output unwritten fails the check.
    int moved = 12345;
    EXPECT_EQ(e->Skip(c.n, &moved), S_OK);
    EXPECT_EQ(moved, c.moved);
    int pos = -1;
    e->GetPosition(&pos);
    EXPECT_EQ(pos, c.start + c.moved);
  }
}

TEST_F(Rows, PixelEnumeratorSkipsIn64Bits) {
  Make(10);
  // The start of 0x100000000 would be row 0 if it were cut to 32 bits, and Skip would then move by
  // 1. The expected 0 shows that the full start is kept.
  struct Case {
    LONGLONG start;
    LONGLONG end;
    LONGLONG n;
    LONGLONG moved;
  } cases[] = {
      {1, INT64_MAX, 100, 9},
      {1, INT64_MAX, INT64_MAX, 9},
      {3, INT64_MAX, INT64_MIN, -3},
      {0x100000000LL, INT64_MAX, 1, 0},
      {2, 4, 1, 1},
  };
  IRecordData* rd = table.t;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.n);
    Enum<IEnumFloatPixEx> e;
    ASSERT_EQ(rd->CreatePixEnumerator(0, 0, 0, &c.start, c.end, 0, 0, &e.e), S_OK);
    LONGLONG moved = 12345;
    EXPECT_EQ(e->Skip(c.n, &moved), S_OK);
    EXPECT_EQ(moved, c.moved);
    LONGLONG pos = -1;
    EXPECT_EQ(e->GetPosition(&pos), S_OK);
    EXPECT_EQ(pos, c.start + c.moved);
  }
}

TEST_F(Rows, PixelEnumeratorAnswers) {
  Make(4);
  IRecordData* rd = table.t;
  const LONGLONG start = 1;
  Enum<IEnumFloatPixEx> e;
  ASSERT_EQ(rd->CreatePixEnumerator(0, 0, 0, &start, INT64_MAX, 0, 0, &e.e), S_OK);
  EnumFloatPixRatio ratio{0, 0};
  EXPECT_EQ(e->GetInfo(&ratio), S_OK);
  EXPECT_EQ(ratio.numerator, 1);
  EXPECT_EQ(ratio.denominator, 1);
  EXPECT_EQ(e->GetInfo(nullptr), E_INVALIDARG);
  VARIANT_BOOL flag = VARIANT_TRUE;
  EXPECT_EQ(e->QueryFlag(&flag), E_NOTIMPL);
  EXPECT_EQ(flag, VARIANT_FALSE);
  EXPECT_EQ(e->Reserved(), E_NOTIMPL);
  Enum<IEnumFloatPixEx> copy;
  ASSERT_EQ(e->Clone(&copy.e), S_OK);
  float buf[8];
  unsigned read = 0;
  EXPECT_EQ(copy->Next(8, buf, &read), S_OK);
  EXPECT_EQ(read, 3u);
  EXPECT_EQ(buf[0], 1.0f);
  LONGLONG pos = -1;
  e->GetPosition(&pos);
  EXPECT_EQ(pos, 1);  // the clone moves alone
  e->Reset();
  e->GetPosition(&pos);
  EXPECT_EQ(pos, 0);
}

TEST_F(Rows, CloneInfoAndFlag) {
  Make(6);
  auto e = Open(1, 5);
  int skipped = 0;
  // From start 1 a skip of 2 leads to row 3, and the end is 5, so the clone and the original both
  // have rows 3 and 4 left. Reading the clone first shows that it does not use up the original.
  e->Skip(2, &skipped);
  Enum<IEnumFloatEx> copy;
  ASSERT_EQ(e->Clone(&copy.e), S_OK);
  ASSERT_NE(copy.e, e.e);
  EXPECT_EQ(ReadAll(copy.e), (std::vector<float>{3, 4}));  // same position and end
  EXPECT_EQ(ReadAll(e.e), (std::vector<float>{3, 4}));
  EnumFloatInfo info{0, 0, 1.0};
  EXPECT_EQ(e->GetInfo(&info), S_OK);
  EXPECT_EQ(info.numerator, 1);
  EXPECT_EQ(info.denominator, 1);
  EXPECT_EQ(info.origin, 0.0);
  EXPECT_EQ(e->GetInfo(nullptr), E_INVALIDARG);
  VARIANT_BOOL flag = VARIANT_TRUE;
  EXPECT_EQ(e->QueryFlag(&flag), E_NOTIMPL);
  EXPECT_EQ(flag, VARIANT_FALSE);
  void* p = nullptr;
  ASSERT_EQ(e->QueryInterface(uuidof<IEnumFloatEx>(), &p), S_OK);
  EXPECT_EQ(p, e.e);
  e->Release();
}

TEST_F(Rows, CreateColumnEnumRefusesBadArguments) {
  Make(3);
  Enum<IEnumFloatEx> e;
  // A non-null value gives the null check below its meaning: a refused call has to clear the
  // output. The wrapper depends on this too, since it releases the pointer left in e.
  e.e = reinterpret_cast<IEnumFloatEx*>(1);
  IEnumFloatEx** out = &e.e;
  EXPECT_EQ(table->CreateColumnEnum(1, 0, 3, out), E_INVALIDARG);
  EXPECT_EQ(e.e, nullptr);
  EXPECT_EQ(table->CreateColumnEnum(-1, 0, 3, out), E_INVALIDARG);
  EXPECT_EQ(table->CreateColumnEnum(0, -1, 3, out), E_INVALIDARG);
  EXPECT_EQ(e.e, nullptr);
  EXPECT_EQ(table->CreateColumnEnum(0, 0, 3, nullptr), E_POINTER);
  // A start beyond the rows is allowed and delivers nothing.
  ASSERT_EQ(table->CreateColumnEnum(0, 7, 9, out), S_OK);
  EXPECT_TRUE(ReadAll(e.e).empty());
}

TEST(ColumnEnum, WithoutDataEveryReadFails) {
  Enum<IEnumFloatEx> e;
  // Creation accepts a missing column, and the failure shows at the later calls. The outputs are
  // preset to nonzero values because a failing call must still clear them.
  ASSERT_EQ(GUILib::CEnumColumnFloat::Create(nullptr, 0, 10, &e.e), S_OK);
  float buf[2];
  int got = 5;
  EXPECT_EQ(e->Next(2, buf, &got), E_FAIL);
  EXPECT_EQ(got, 0);
  int skipped = 5;
  EXPECT_EQ(e->Skip(1, &skipped), E_FAIL);
  EXPECT_EQ(skipped, 0);
  int pos = 5;
  EXPECT_EQ(e->GetPosition(&pos), E_FAIL);
  EXPECT_EQ(pos, 0);
  IEnumFloatEx* copy = reinterpret_cast<IEnumFloatEx*>(1);
  EXPECT_EQ(e->Clone(&copy), E_FAIL);
  EXPECT_EQ(copy, nullptr);

  Enum<IEnumFloatPixEx> p;
  ASSERT_EQ(GUILib::CEnumColumnFloatPix::Create(nullptr, 0, 10, &p.e), S_OK);
  unsigned read = 5;
  EXPECT_EQ(p->Next(2, buf, &read), E_FAIL);
  EXPECT_EQ(read, 0u);
  LONGLONG lpos = 5;
  EXPECT_EQ(p->GetPosition(&lpos), E_FAIL);
  EXPECT_EQ(lpos, 0);
}

// The enumerator holds the column record and looks its values up at every
// call: growth that moves the array, and columns replaced by the table.
TEST_F(Rows, FollowsAColumnThatGrowsWhileItReads) {
  Make(2);
  auto e = Open(0, INT_MAX);
  EXPECT_EQ(ReadAll(e.e, 1), (std::vector<float>{0}));
  // Two rows and 5000 more make 5002. One has been read, so 5001 remain, with the values 1 to
  // 5001.
  std::vector<float> more(5000);
  std::iota(more.begin(), more.end(), 2.0f);
  table.Fill(0, more);  // reallocates the array
  const std::vector<float> rest = ReadAll(e.e, 10000);
  ASSERT_EQ(rest.size(), 5001u);
  EXPECT_EQ(rest.front(), 1.0f);
  EXPECT_EQ(rest.back(), 5001.0f);
}

TEST_F(Rows, OutlivesTheColumnsTheTableReplaces) {
  using Step = std::function<void(Table&)>;
  const std::pair<const char*, Step> steps[] = {
      {"RemoveColumn", [](Table& t) { t->RemoveColumn(0); }},
      {"Clear", [](Table& t) { t->Clear(); }},
      {"SetColumnCount", [](Table& t) { t->SetColumnCount(3); }},
      {"DeleteRows", [](Table& t) { t->DeleteRows(0, 4); }},
      {"Load", [](Table& t) {
         // Builds the bytes of a different table whose column has one row. If the enumerator
         // followed the loaded column, it would stand past that row and read nothing.
         Table other;
         other.AddColumn(L"y");
         other.Fill(0, {7});
         host::ObjectOutStream* out = host::ObjectOutStream::Create();
         other->Save(out);
         host::ObjectInStream* in = host::ObjectInStream::Create(out->Bytes());
         EXPECT_EQ(t->Load(in), S_OK);
         in->Release();
         out->Release();
       }},
  };
  Make(4);
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    // Drops the columns that the previous step left, so that Make's new column is number 0 again.
    table->Clear();
    Make(4);
    auto e = Open(1, INT_MAX);
    int skipped = 0;
    step(table);
    const std::vector<float> rest = ReadAll(e.e);
    // The old column goes on being read, or the shortened one is read as it is now.
    if (std::string(name) == "DeleteRows")
      EXPECT_TRUE(rest.empty());
    else
      EXPECT_EQ(rest, (std::vector<float>{1, 2, 3}));
    // A skip back stops at row 0, so its size is the position. After three rows read from row 1
    // that is 4, giving -4; after DeleteRows nothing was read and the position is still 1, giving
    // -1.
    EXPECT_EQ(e->Skip(-10, &skipped), S_OK);
    EXPECT_EQ(skipped, -1 - int(rest.size()));
  }
}

}  // namespace
