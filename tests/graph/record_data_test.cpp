// The result table read through the host's record-data interface.
#include <gtest/gtest.h>

#include <climits>

#include "TableFakes.h"
#include "platform/host/IEnumFloatPixEx.h"
#include "platform/host/IRecordDataPixMap.h"

using tabletest::Table;

namespace {

constexpr DWORD kFlags = kRecordDataFlags;

// Columns "a" (5 rows: 0, 1, 2, 3, 4) and "b" (3 rows: 10, 11, 12).
struct TwoColumns : ::testing::Test {
  // The columns differ in length on purpose, so that a result of 5 rows for channel 1 can only
  // come from the longest column and not from its own 3 rows.
  TwoColumns() {
    table.AddColumn(L"a", L"l/min");
    table.AddColumn(L"b", L"%");
    table.Fill(0, {0, 1, 2, 3, 4});
    table.Fill(1, {10, 11, 12});
  }
  IRecordData* rd() const { return table.t; }
  Table table;
};

// Copies the text into a std::wstring before w goes out of scope, so the result does not depend on
// the lifetime of the IWYKString.
std::wstring Take(IWYKString* s) {
  WYK::String w;
  w.Attach(s);
  return w.CStr();
}

TEST_F(TwoColumns, CountsAndNames) {
  int n = -1;
  EXPECT_EQ(rd()->GetChannelCount(kFlags, &n), S_OK);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(rd()->GetSampleCount(kFlags, &n), S_OK);
  EXPECT_EQ(n, 5);
  for (int channel : {0, 1}) {
    n = -1;
    EXPECT_EQ(rd()->GetChannelSampleCount(kFlags, channel, &n), S_OK);
    EXPECT_EQ(n, 5);  // the longest column, for every channel
  }
  EXPECT_EQ(rd()->GetBlockCount(kFlags, &n), S_OK);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(rd()->GetBlockSampleCount(kFlags, 0, &n), S_OK);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(rd()->GetLastBlock(kFlags, &n), S_OK);
  EXPECT_EQ(n, 0);
  RecordPosition end{-1, -1};
  EXPECT_EQ(rd()->GetDataEnd(kFlags, &end), S_OK);
  // The end is one past the last row: rows 0 to 4 give offset 5.
  EXPECT_EQ(end.offset, 5);
  EXPECT_EQ(end.block, 0);
  EXPECT_EQ(rd()->GetDataEnd(kFlags, nullptr), E_INVALIDARG);
  LONGLONG length = -1;
  // The pair has no influence on the length, which stays at the 5 rows.
  const LONGLONG ratio[2] = {3, 7};
  EXPECT_EQ(rd()->GetBlockLengthAtRatio(kFlags, 0, ratio, &length), S_OK);
  EXPECT_EQ(length, 5);

  IWYKString* s = nullptr;
  EXPECT_EQ(rd()->GetChannelName(kFlags, 1, &s), S_OK);
  EXPECT_EQ(Take(s), L"b");
  EXPECT_EQ(rd()->GetChannelUnits(kFlags, 0, 0, &s), S_OK);
  EXPECT_EQ(Take(s), L"l/min");
  SHORT has = 0;
  EXPECT_EQ(rd()->HasChannelData(kFlags, 0, 1, &has), S_OK);
  EXPECT_EQ(has, VARIANT_TRUE);
  // A column without rows has no data even though the table as a whole has 5 rows. The channel is
  // valid, so the call still succeeds.
  table.AddColumn(L"c");
  EXPECT_EQ(rd()->HasChannelData(kFlags, 0, 2, &has), S_OK);
  EXPECT_EQ(has, VARIANT_FALSE);
}

TEST_F(TwoColumns, OtherBlocksAndBadChannelsAreRefused) {
  int n = 7;
  // The valid channels are 0 and 1, so these are the nearest bad numbers on either side.
  for (int bad : {-1, 2}) {
    SCOPED_TRACE(bad);
    // Starting from 7 shows that a refused call writes 0 to its output instead of leaving the old
    // value there.
    n = 7;
    EXPECT_EQ(rd()->GetChannelSampleCount(kFlags, bad, &n), E_INVALIDARG);
    EXPECT_EQ(n, 0);
    SHORT has = VARIANT_TRUE;
    EXPECT_EQ(rd()->HasChannelData(kFlags, 0, bad, &has), E_INVALIDARG);
    EXPECT_EQ(has, VARIANT_FALSE);
    float v = 5;
    EXPECT_EQ(rd()->GetValue(kFlags, {0, 0}, bad, nullptr, &v), E_INVALIDARG);
    double d = 5;
    EXPECT_EQ(rd()->GetValueAsDouble(kFlags, {0, 0}, bad, nullptr, &d), E_INVALIDARG);
    // Any non-null start value would do. It is never dereferenced and only shows that the refused
    // call resets the pointer to null.
    IWYKString* s = reinterpret_cast<IWYKString*>(&n);
    EXPECT_EQ(rd()->GetChannelName(kFlags, bad, &s), E_INVALIDARG);
    EXPECT_EQ(s, nullptr);
    IEnumFloatEx* e = nullptr;
    EXPECT_EQ(rd()->CreateEnumerator(kFlags, bad, {0, 0}, INT_MAX, 0, &e), E_INVALIDARG);
    EXPECT_EQ(e, nullptr);
    IEnumFloatPixEx* p = nullptr;
    const LONGLONG start = 0;
    EXPECT_EQ(rd()->CreatePixEnumerator(kFlags, bad, 0, &start, 5, 0, 0, &p), E_INVALIDARG);
    EXPECT_EQ(p, nullptr);
  }
  // Block 0 is the only one that exists. kLastRecordBlock is not translated to it here but refused
  // like any other wrong number.
  for (int block : {1, -1, kLastRecordBlock}) {
    SCOPED_TRACE(block);
    n = 7;
    EXPECT_EQ(rd()->GetBlockSampleCount(kFlags, block, &n), E_INVALIDARG);
    EXPECT_EQ(n, 0);
    LONGLONG length = 7;
    EXPECT_EQ(rd()->GetBlockLengthAtRatio(kFlags, block, nullptr, &length), E_INVALIDARG);
    EXPECT_EQ(length, 0);
    SHORT has = VARIANT_TRUE;
    EXPECT_EQ(rd()->HasChannelData(kFlags, block, 0, &has), E_INVALIDARG);
    EXPECT_EQ(has, VARIANT_FALSE);
    IWYKString* s = reinterpret_cast<IWYKString*>(&n);
    EXPECT_EQ(rd()->GetChannelUnits(kFlags, block, 0, &s), E_INVALIDARG);
    EXPECT_EQ(s, nullptr);
    float v = 5;
    EXPECT_EQ(rd()->GetValue(kFlags, {0, block}, 0, nullptr, &v), E_INVALIDARG);
    IEnumFloatEx* e = nullptr;
    EXPECT_EQ(rd()->CreateEnumerator(kFlags, 0, {0, block}, INT_MAX, 0, &e), E_INVALIDARG);
    EXPECT_EQ(e, nullptr);
  }
  IEnumFloatPixEx* p = nullptr;
  // The start position is passed by address, so both a negative value and a missing pointer have
  // to be refused.
  const LONGLONG negative = -1;
  EXPECT_EQ(rd()->CreatePixEnumerator(kFlags, 0, 0, &negative, 5, 0, 0, &p), E_INVALIDARG);
  EXPECT_EQ(rd()->CreatePixEnumerator(kFlags, 0, 0, nullptr, 5, 0, 0, &p), E_INVALIDARG);
  EXPECT_EQ(p, nullptr);
}

TEST_F(TwoColumns, ReadsWithAndWithoutTheScalingPair) {
  struct Case {
    int channel;
    int row;
    bool scaled;
    float expected;
  } cases[] = {
      {0, 3, false, 3.0f}, {0, 3, true, 8.0f},    // (3 + 1) x 2
      {1, 4, false, 0.0f}, {1, 4, true, 2.0f},    // a row the column lacks reads as 0
      {1, 0, false, 10.0f}, {0, -1, false, 0.0f}, {0, 5, false, 0.0f},
  };
  // The first number multiplies and the second is added before that. Scaling also applies to the 0
  // that stands in for a missing row: row 4 of channel 1 gives (0 + 1) x 2 = 2. Unlike a bad
  // channel, a row outside the column is no error and returns S_OK.
  const ValueScale pair{2.0, 1.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channel << "," << c.row << "," << c.scaled);
    float v = -1;
    EXPECT_EQ(rd()->GetValue(kFlags, {c.row, 0}, c.channel, c.scaled ? &pair : nullptr, &v), S_OK);
    EXPECT_EQ(v, c.expected);
    double d = -1;
    EXPECT_EQ(rd()->GetValueAsDouble(kFlags, {c.row, 0}, c.channel, c.scaled ? &pair : nullptr, &d), S_OK);
    EXPECT_EQ(d, double(c.expected));
  }
}

TEST_F(TwoColumns, EnumeratorsThroughTheRecordView) {
  IEnumFloatEx* e = nullptr;
  // An enumerator ends with its own column, not with the longest one. From row 1 of the 3 rows in
  // "b" only 11 and 12 are left, and the INT_MAX limit is cut down to that.
  ASSERT_EQ(rd()->CreateEnumerator(kFlags, 1, {1, 0}, INT_MAX, 0, &e), S_OK);
  float buf[4] = {};
  int got = 0;
  EXPECT_EQ(e->Next(4, buf, &got), S_OK);
  EXPECT_EQ(got, 2);
  EXPECT_EQ(buf[0], 11.0f);
  EXPECT_EQ(buf[1], 12.0f);
  e->Release();

  IEnumFloatPixEx* p = nullptr;
  const LONGLONG start = 3;
  ASSERT_EQ(rd()->CreatePixEnumerator(kFlags, 0, 0, &start, 4, 0, 0, &p), S_OK);
  unsigned read = 0;
  // A short read still returns S_OK, so callers must look at the count. S_FALSE comes only with
  // the following call, when nothing is left.
  EXPECT_EQ(p->Next(4, buf, &read), S_OK);
  EXPECT_EQ(read, 1u);
  EXPECT_EQ(buf[0], 3.0f);
  EXPECT_EQ(p->Next(4, buf, &read), S_FALSE);
  p->Release();
}

TEST(RecordDataBlocks, BlockZeroExistsWithRowsOrWhileOnline) {
  Table t;
  IRecordData* rd = t.t;
  int n = -1;
  rd->GetBlockCount(kFlags, &n);
  EXPECT_EQ(n, 0);
  t.AddColumn();
  rd->GetBlockCount(kFlags, &n);
  EXPECT_EQ(n, 0);  // a column without rows
  // Sampling alone is enough to make block 0 exist, before any row has arrived.
  t->StartSampling(0, nullptr, 0.0, SamplingStartRecord{}, nullptr, 0, 0);
  rd->GetBlockCount(kFlags, &n);
  EXPECT_EQ(n, 1);
  // With sampling over and still no rows, the block disappears again; the row filled in below
  // brings it back without sampling.
  t->StopSampling(0, nullptr);
  rd->GetBlockCount(kFlags, &n);
  EXPECT_EQ(n, 0);
  t.Fill(0, {1});
  rd->GetBlockCount(kFlags, &n);
  EXPECT_EQ(n, 1);
}

}  // namespace
