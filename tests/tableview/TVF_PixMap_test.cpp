// The grid's pixel map over a client's stored rows.
#include <gtest/gtest.h>

#include <climits>

#include "tableview/TVF_PixMap.h"

namespace {

// A client that stores `stored` rows (header included) and counts its references.
struct StoredRows final : ITableStoredRowInfo {
  int stored = 0;
  HRESULT answer = S_OK;
  // The first reference is the fixture's own. Reaching zero deletes nothing, since the object is a
  // member of the test.
  LONG refs = 1;
  int queries = 0;
  DWORD lastFlags = 0;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    if (iid == uuidof<IUnknown>() || iid == uuidof<ITableStoredRowInfo>()) {
      *ppv = static_cast<ITableStoredRowInfo*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
  // The count is filled in even when the answer is a failure, so a test can tell whether the map
  // looks at the result before it uses the number.
  HRESULT STDMETHODCALLTYPE GetStoredRowCount(DWORD flags, int* count) override {
    ++queries;
    lastFlags = flags;
    *count = stored;
    return answer;
  }
};

// Something that answers only IUnknown.
struct PlainUnknown final : IUnknown {
  // Refuses ITableStoredRowInfo, so a map over this object finds no source for its row count.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    *ppv = nullptr;
    if (iid != uuidof<IUnknown>()) return E_NOINTERFACE;
    *ppv = this;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

// The map as the renderer makes it: one header row, the main grid's flags.
class PixMapTest : public ::testing::Test {
 protected:
  // The fixture holds one reference to the map, given back in TearDown. Call it once per test,
  // because a second call would overwrite the pointer without releasing the first map.
  void Make(int stored) {
    rows.stored = stored;
    map = new TVF_PixMap(&rows, 1, 0, 8);
    map->AddRef();
  }
  // Runs after each test, also those that never call Make. Once the map is gone, only the
  // fixture's own reference to the rows may be left.
  void TearDown() override {
    if (map) map->Release();
    EXPECT_EQ(rows.refs, 1) << "the map releases its stored-row source";
  }
  // Starts at -1, which is no valid extent, so a call that leaves the value unset is noticed.
  LONGLONG Extent() {
    LONGLONG e = -1;
    EXPECT_EQ(map->GetTotalExtent(&e), S_OK);
    return e;
  }

  StoredRows rows;
  IRecordDataPixMap* map = nullptr;
};

TEST_F(PixMapTest, ExtentIsTheDataRows) {
  struct Case {
    int stored;
    LONGLONG extent;
  } cases[] = {{1, 0}, {11, 10}, {2, 1}, {0, 0}};
  // The extent is the stored rows less the one header row, and never below zero: 11 give 10, and 0
  // give 0 instead of -1.
  for (const Case& c : cases) {
    rows.stored = c.stored;
    // Uses flags 16 where Make uses 8, which shows that the value reaching the client is the one
    // given to the constructor.
    TVF_PixMap* m = new TVF_PixMap(&rows, 1, 0, 16);
    m->AddRef();
    LONGLONG e = -1;
    int blocks = 0;
    EXPECT_EQ(m->GetTotalExtent(&e), S_OK);
    EXPECT_EQ(e, c.extent) << c.stored << " stored rows";
    EXPECT_EQ(m->GetBlockCount(&blocks), S_OK);
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(rows.lastFlags, 16u) << "the data flags go to the client";
    m->Release();
  }
}

TEST_F(PixMapTest, OneBlockOverTheRows) {
  Make(11);
  LONGLONG start = 0, end = 0;
  EXPECT_EQ(map->GetBlockExtent(0, &start, &end), S_OK);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 10);

  struct Case {
    LONGLONG p;
    HRESULT hr;
    // The end is exclusive: 9 is the last row and 10 is already outside. A position outside
    // answers S_FALSE but still gets block 0, its own offset and the block's end.
    LONGLONG offset;
  } cases[] = {{0, S_OK, 0}, {9, S_OK, 9}, {10, S_FALSE, 10}, {-1, S_FALSE, -1}, {500, S_FALSE, 500}};
  for (const Case& c : cases) {
    // Filled with -7 so that values left untouched on S_FALSE would show up.
    PixBlockOffset at{-7, -7};
    LONGLONG blockEnd = 0;
    EXPECT_EQ(map->FindBlock(c.p, &at, &blockEnd), c.hr) << c.p;
    EXPECT_EQ(at.block, 0);
    EXPECT_EQ(at.offset, c.offset);
    EXPECT_EQ(blockEnd, 10);
  }

  for (int block : {1, 5, -1}) {
    start = end = 0;
    EXPECT_EQ(map->GetBlockExtent(block, &start, &end), S_FALSE) << block;
    // A block that doesn't exist gets LLONG_MIN for both ends, so the zeros set before the call
    // must be overwritten.
    EXPECT_EQ(start, LLONG_MIN);
    EXPECT_EQ(end, LLONG_MIN);
  }
}

TEST_F(PixMapTest, PositionToItem) {
  Make(11);
  LONGLONG offset = -1;
  PixBlockItem item{-1, -1};
  EXPECT_EQ(map->PositionToItem(0, 3, &offset, &item), S_OK);
  EXPECT_EQ(offset, 3);
  EXPECT_EQ(item.item, 3);
  EXPECT_EQ(item.block, 0);

  // Inside the first block's gap the position stays in block 0 at its first row.
  ASSERT_EQ(map->SetGap(kPixGapFirst, 4), S_OK);
  // With a gap of 4, position 1 lies three before the first row: the offset keeps the -3, while
  // the item is held at row 0. All three modes agree here.
  for (int mode : {0, 1, 2}) {
    EXPECT_EQ(map->PositionToItem(mode, 1, &offset, &item), S_OK) << mode;
    EXPECT_EQ(offset, -3);
    EXPECT_EQ(item.item, 0);
    EXPECT_EQ(item.block, 0);
  }
}

TEST_F(PixMapTest, GapsMoveTheRows) {
  Make(11);
  ASSERT_EQ(map->SetGap(kPixGapFirst, 3), S_OK);
  ASSERT_EQ(map->SetGap(kPixGapPlain, 5), S_OK);
  ASSERT_EQ(map->SetGap(kPixGapMarked, 9), S_OK);
  EXPECT_EQ(map->SetGap(3, 1), E_INVALIDARG);
  // Only the first gap counts towards the extent: 3 + 10 rows = 13. The rows move down by it, so
  // position 3 is offset 0 and the block starts at -3.
  EXPECT_EQ(Extent(), 13);
  PixBlockOffset at{};
  LONGLONG blockEnd = 0;
  EXPECT_EQ(map->FindBlock(3, &at, &blockEnd), S_OK);
  EXPECT_EQ(at.offset, 0);
  EXPECT_EQ(blockEnd, 13);
  LONGLONG start = 0, end = 0;
  EXPECT_EQ(map->GetBlockExtent(0, &start, &end), S_OK);
  EXPECT_EQ(start, -3);
  EXPECT_EQ(end, 13);
  // Not growing: a next block would follow the last one after the plain gap.
  LONGLONG growEnd = 0;
  EXPECT_EQ(map->GetGrowingEnd(0, &growEnd), S_FALSE);
  // The block's end at 13 plus the plain gap of 5. The marked gap of 9 plays no part.
  EXPECT_EQ(growEnd, 18);
}

TEST_F(PixMapTest, DirtyMapReadsTheCountAgain) {
  Make(11);
  EXPECT_EQ(Extent(), 10);
  rows.stored = 21;
  // The single block's end follows the client whenever it is asked.
  EXPECT_EQ(Extent(), 20);
  ASSERT_EQ(map->SetOption(0), S_OK);
  EXPECT_EQ(Extent(), 20);
  // Remembers how often the client was asked, so the check after Rebuild sees only what Rebuild
  // itself does.
  const int before = rows.queries;
  EXPECT_EQ(map->Rebuild(), S_OK);
  EXPECT_EQ(rows.queries, before) << "a rebuild doesn't need the count";
  int blocks = 0;
  EXPECT_EQ(map->GetBlockCount(&blocks), S_OK);
  EXPECT_EQ(blocks, 1);
}

TEST_F(PixMapTest, FailingClientHasNoRows) {
  Make(11);
  rows.answer = E_FAIL;
  // The client still reports 11 rows, so the 0 below can only come from its failing answer.
  rows.stored = 11;
  EXPECT_EQ(Extent(), 0);
}

TEST_F(PixMapTest, WithoutStoredRowsTheMapIsEmpty) {
  PlainUnknown plain;
  // Covers a source that refuses the stored-row interface and no source at all; both succeed with
  // an extent of 0.
  for (IUnknown* source : {static_cast<IUnknown*>(&plain), static_cast<IUnknown*>(nullptr)}) {
    TVF_PixMap* m = new TVF_PixMap(source, 1, 0, 8);
    m->AddRef();
    LONGLONG e = -1;
    EXPECT_EQ(m->GetTotalExtent(&e), S_OK);
    EXPECT_EQ(e, 0);
    m->Release();
  }
}

TEST_F(PixMapTest, RatioAndRecordData) {
  Make(5);
  LONGLONG ratio[2] = {0, 0};
  EXPECT_EQ(map->GetRatio(ratio), S_OK);
  EXPECT_EQ(ratio[0], 1);
  EXPECT_EQ(ratio[1], 1);
  // A zero in the second place is refused, and {2, 1} is then accepted.
  const LONGLONG zero[2] = {3, 0};
  EXPECT_EQ(map->SetRatio(zero), E_INVALIDARG);
  const LONGLONG two[2] = {2, 1};
  EXPECT_EQ(map->SetRatio(two), S_OK);
  EXPECT_EQ(map->GetRatio(ratio), S_OK);
  EXPECT_EQ(ratio[0], 2);

  // A made-up pointer, only there to be passed in and never followed.
  IUnknown* data = reinterpret_cast<IUnknown*>(0x1);
  EXPECT_EQ(map->SetRecordData(0, &rows), E_NOTIMPL);
  EXPECT_EQ(map->GetRecordData(&data), E_NOTIMPL);
  EXPECT_EQ(map->Reserved1(), E_NOTIMPL);
  EXPECT_EQ(map->Reserved2(), E_NOTIMPL);
  EXPECT_EQ(map->Reserved3(), S_OK);
  EXPECT_EQ(map->Reserved4(), S_OK);
  EXPECT_EQ(map->Reserved5(), S_OK);
  // One reference is the fixture's and one the map's, so the refused SetRecordData kept none.
  EXPECT_EQ(rows.refs, 2) << "only the map's own reference";
}

TEST_F(PixMapTest, GrowingBlock) {
  Make(11);
  LONGLONG end = -1;
  // Before any layout there is no block: beginning to grow makes one.
  EXPECT_EQ(map->BeginGrowingBlock(), S_OK);
  EXPECT_EQ(map->GetGrowingEnd(0, &end), S_OK);
  // The growing block starts without rows although the client has ten; its end is the first gap
  // alone, 0 and then 2.
  EXPECT_EQ(end, 0);
  ASSERT_EQ(map->SetGap(kPixGapFirst, 2), S_OK);
  EXPECT_EQ(map->GetGrowingEnd(0, &end), S_OK);
  EXPECT_EQ(end, 2);
  EXPECT_EQ(map->EndGrowingBlock(), S_OK);
  EXPECT_EQ(map->GetGrowingEnd(0, &end), S_FALSE);
  // Once growing has ended the client's rows count again: gap 2 + 10 rows = 12.
  EXPECT_EQ(end, 12);  // the block's end; no plain gap set
}

TEST_F(PixMapTest, AnswersItsInterface) {
  Make(3);
  void* p = nullptr;
  EXPECT_EQ(map->QueryInterface(uuidof<IRecordDataPixMap>(), &p), S_OK);
  EXPECT_EQ(p, map);
  // Each successful query added a reference, which is given back here so that TearDown's single
  // Release is the last one.
  map->Release();
  EXPECT_EQ(map->QueryInterface(uuidof<IUnknown>(), &p), S_OK);
  map->Release();
  EXPECT_EQ(map->QueryInterface(uuidof<ITableStoredRowInfo>(), &p), E_NOINTERFACE);
  // A refused query must clear the pointer, which still holds the address from the query before.
  EXPECT_EQ(p, nullptr);
}

}  // namespace
