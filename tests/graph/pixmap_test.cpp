// The pixel map laid over record data: over the result table, and over a
// record with several blocks, gaps and markers.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "TableFakes.h"
#include "foundation/BitsetRep.h"
#include "graph/PixMap.h"
#include "platform/host/IRecordDataPixMap.h"

using tabletest::Counted;
using tabletest::Table;

namespace {

// Record data made of blocks of given lengths; a block listed in `marked`
// answers a marker set with one bit. Items are offsets.
struct BlockRecord : Counted<IRecordData> {
  // Lengths are in samples. GetBlockCount reads this vector on each call, and the index is the
  // block number.
  std::vector<LONGLONG> lengths;
  std::vector<int> marked;
  int lastBlock = -1;  // -1: the last of the blocks

  explicit BlockRecord(std::vector<LONGLONG> l, std::vector<int> m = {}) : lengths(std::move(l)), marked(std::move(m)) {}
  // Guards the index before a length is read. A bad block makes the length queries write 0 and
  // return E_INVALIDARG, so the out value is set either way.
  bool Bad(int block) const { return block < 0 || block >= int(lengths.size()); }

  // Only IUnknown and IRecordData are answered, each with a new reference the caller must release;
  // any other interface gets null and E_NOINTERFACE.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    if (iid == uuidof<IUnknown>() || iid == uuidof<IRecordData>()) {
      *ppv = static_cast<IRecordData*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE GetChannelName(DWORD, int, IWYKString**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetChannelCount(DWORD, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSampleCount(DWORD, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetChannelSampleCount(DWORD, int, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetBlockCount(DWORD, int* count) override {
    *count = int(lengths.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetBlockSampleCount(DWORD, int block, int* count) override {
    *count = Bad(block) ? 0 : int(lengths[std::size_t(block)]);
    return Bad(block) ? E_INVALIDARG : S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataEnd(DWORD, RecordPosition*) override { return E_NOTIMPL; }
  // The answer is not checked against the lengths, so a test can name a block that does not exist
  // yet, such as 3 or 5 in a record of three blocks. With no blocks and no override it is -1.
  HRESULT STDMETHODCALLTYPE GetLastBlock(DWORD, int* block) override {
    *block = lastBlock >= 0 ? lastBlock : int(lengths.size()) - 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE HasChannelData(DWORD, int, int, SHORT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetChannelUnits(DWORD, int, int, IWYKString**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetValueAsDouble(DWORD, RecordPosition, int, const ValueScale*, double*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetValue(DWORD, RecordPosition, int, const ValueScale*, float*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE CreateEnumerator(DWORD, int, RecordPosition, int, DWORD, IEnumFloatEx**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE CreatePixMap(DWORD, IRecordDataPixMap**) override { return E_NOTIMPL; }
  // The ratio is ignored, so a block is as long in pixels as it has samples. The expected extents
  // below are therefore plain sums of sample counts and gaps.
  HRESULT STDMETHODCALLTYPE GetBlockLengthAtRatio(DWORD, int block, const LONGLONG*, LONGLONG* length) override {
    *length = Bad(block) ? 0 : lengths[std::size_t(block)];
    return Bad(block) ? E_INVALIDARG : S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreatePixEnumerator(DWORD, int, int, const LONGLONG*, LONGLONG, int, int,
                                                IEnumFloatPixEx**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetBlockSampleInterval(DWORD, int, double*) override { return E_NOTIMPL; }
  // An unmarked block is a success with a null set, not an error.
  HRESULT STDMETHODCALLTYPE GetBlockMarkers(DWORD, int block, IWYKBitset** markers) override {
    *markers = nullptr;
    for (int m : marked)
      if (m == block) {
        WYK::BitsetRep* rep = WYK::BitsetRep::Create();
        rep->SetStored(3);
        rep->AddRef();
        *markers = rep;  // the caller releases it
      }
    return S_OK;
  }
  // The block number goes into the thousands so that a result shows which block was asked: offset
  // 2 in block 1 gives 1002. This stays unambiguous only for offsets from 0 to 999.
  HRESULT STDMETHODCALLTYPE GetBlockItem(DWORD, int block, LONGLONG offset, int* item) override {
    *item = int(offset) + 1000 * block;
    return S_OK;
  }
};

// One reference to a pixel map.
struct Map {
  // The new map is given its first reference here, which the destructor releases.
  explicit Map(IRecordData* record) : map(new GUILib::PixMap(record)) { map->AddRef(); }
  // Takes over the reference the caller already holds, as from CreatePixMap, so nothing is added
  // here.
  explicit Map(IRecordDataPixMap* adopted) : map(adopted) {}
  ~Map() { map->Release(); }
  // A copy would release the same reference twice. MapOf can still return a Map by value because
  // the returned temporary is built in place.
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;
  IRecordDataPixMap* operator->() const { return map; }

  LONGLONG Extent() const {
    // Starts at -1, which no expected extent uses, so a call that succeeds without writing its
    // result is noticed.
    LONGLONG e = -1;
    EXPECT_EQ(map->GetTotalExtent(&e), S_OK);
    return e;
  }
  int Blocks() const {
    int n = -1;
    EXPECT_EQ(map->GetBlockCount(&n), S_OK);
    return n;
  }
  IRecordDataPixMap* map;
};

Map MapOf(Table& t) {
  IRecordDataPixMap* m = nullptr;
  EXPECT_EQ(static_cast<IRecordData*>(t.t)->CreatePixMap(0, &m), S_OK);
  return Map(m);
}

// Every layout query over a map without blocks answers without indexing any.
void ExpectNoBlocks(const Map& m) {
  // Callers set no gaps, which is why the growing end is expected to be 0 here; a gap would
  // otherwise be added to it. The out values start at other numbers where a written 0 or LLONG_MIN
  // has to be told from an untouched variable.
  EXPECT_EQ(m.Extent(), 0);
  EXPECT_EQ(m.Blocks(), 0);
  PixBlockOffset at{-1, -1};
  LONGLONG end = -1;
  EXPECT_EQ(m->FindBlock(0, &at, &end), S_FALSE);
  EXPECT_EQ(m->FindBlock(5, &at, &end), S_FALSE);
  LONGLONG s = 0, e = 0;
  EXPECT_EQ(m->GetBlockExtent(0, &s, &e), S_FALSE);
  EXPECT_EQ(s, LLONG_MIN);
  EXPECT_EQ(e, LLONG_MIN);
  LONGLONG offset = 0;
  PixBlockItem item{-1, -1};
  EXPECT_EQ(m->PositionToItem(0, 3, &offset, &item), S_FALSE);
  EXPECT_EQ(m->GetGrowingEnd(0, &end), S_FALSE);
  EXPECT_EQ(end, 0);
}

TEST(PixMapOverTable, ANewTableHasNoBlock) {
  Table t;
  t.AddColumn();
  Map m = MapOf(t);
  ExpectNoBlocks(m);
}

TEST(PixMapOverTable, OneBlockOfTheLongestColumn) {
  Table t;
  t.AddColumn();
  t.Fill(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  Map m = MapOf(t);
  EXPECT_EQ(m.Blocks(), 1);
  EXPECT_EQ(m.Extent(), 10);
  // The first gap lies before block 0, so the contents move from [0, 10) to [5, 15).
  m->SetGap(kPixGapFirst, 5);
  EXPECT_EQ(m.Extent(), 15);
  PixBlockOffset at{};
  LONGLONG end = 0;
  EXPECT_EQ(m->FindBlock(7, &at, &end), S_OK);
  // Offsets count from the start of the contents, not of the gap: 7 - 5 = 2.
  EXPECT_EQ(at.offset, 2);
  EXPECT_EQ(at.block, 0);
  EXPECT_EQ(end, 15);
  // The end is exclusive, so 15 is already outside. A position before the map is also S_FALSE but
  // still reports block 0, with offset -1 - 5 = -6.
  EXPECT_EQ(m->FindBlock(15, &at, &end), S_FALSE);
  EXPECT_EQ(m->FindBlock(-1, &at, &end), S_FALSE);
  EXPECT_EQ(at.offset, -6);
  EXPECT_EQ(at.block, 0);
  LONGLONG s = 0, e = 0;
  EXPECT_EQ(m->GetBlockExtent(0, &s, &e), S_OK);
  // The two values have different origins: the start is the gap as a negative offset from the
  // contents, the end is a position in the whole map.
  EXPECT_EQ(s, -5);
  EXPECT_EQ(e, 15);
  EXPECT_EQ(m->GetBlockExtent(1, &s, &e), S_FALSE);
  EXPECT_EQ(s, LLONG_MIN);
  // The table answers no item for an offset.
  LONGLONG offset = 0;
  PixBlockItem item{};
  // Position 8 is offset 3, inside the contents, so the record is asked and its error is passed
  // on. The offset and the block are filled in all the same.
  EXPECT_EQ(m->PositionToItem(0, 8, &offset, &item), E_NOTIMPL);
  EXPECT_EQ(offset, 3);
  EXPECT_EQ(item.block, 0);
  // Inside the first block's gap the position stays in block 0.
  EXPECT_EQ(m->PositionToItem(1, 2, &offset, &item), S_OK);
  EXPECT_EQ(offset, -3);
  EXPECT_EQ(item.item, 0);
  EXPECT_EQ(item.block, 0);
}

TEST(PixMapOverTable, RecordDataCanBeReplacedOrDropped) {
  Table t;
  t.AddColumn();
  t.Fill(0, {1, 2, 3});
  Map m = MapOf(t);
  EXPECT_EQ(m.Extent(), 3);
  Table other;  // answers no IRecordData through a foreign unknown below
  // Refuses every interface, so the map finds no record data in it. SetRecordData still succeeds,
  // drops the former record and keeps no reference to this object, as the count of 1 shows.
  struct NoRecord : Counted<IUnknown> {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
  };
  auto* none = new NoRecord;
  EXPECT_EQ(m->SetRecordData(0, none), S_OK);
  EXPECT_EQ(none->refs, 1);
  none->Release();
  ExpectNoBlocks(m);
  EXPECT_EQ(m->BeginGrowingBlock(), E_FAIL);
  // Starts as a non-null dummy so that the null expected below must have been written by the call.
  IUnknown* got = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(m->GetRecordData(&got), S_OK);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(m->GetRecordData(nullptr), S_OK);

  other.AddColumn();
  other.Fill(0, {1, 2, 3, 4, 5, 6});
  // The table is handed over through another of its interfaces. The map has to query it for
  // IRecordData, so the pointer it returns equals the one queried directly below.
  EXPECT_EQ(m->SetRecordData(0, static_cast<ITabulatedData*>(other.t)), S_OK);
  EXPECT_EQ(m.Extent(), 6);
  EXPECT_EQ(m->GetRecordData(&got), S_OK);
  void* rd = nullptr;
  other->QueryInterface(uuidof<IRecordData>(), &rd);
  EXPECT_EQ(got, rd);
  // GetRecordData and QueryInterface each handed out a reference, so both are released.
  got->Release();
  static_cast<IUnknown*>(rd)->Release();
  EXPECT_EQ(m->SetRecordData(0, nullptr), S_OK);
  ExpectNoBlocks(m);
}

TEST(PixMapOverTable, GrowingFromAnEmptyTable) {
  Table t;
  t.AddColumn();
  Map m = MapOf(t);
  m->SetGap(kPixGapFirst, 2);
  EXPECT_EQ(m->BeginGrowingBlock(), S_OK);
  EXPECT_EQ(m.Blocks(), 1);
  LONGLONG end = -1;
  // The growing end is where the growing block's contents start, here just after the first gap of
  // 2. It stays 2 when samples arrive, while the extent grows to 2 + 4 = 6.
  EXPECT_EQ(m->GetGrowingEnd(0, &end), S_OK);
  EXPECT_EQ(end, 2);
  t.Fill(0, {1, 2, 3, 4});
  EXPECT_EQ(m.Extent(), 6);  // the growing block's end follows the table
  m->SetOption(0);            // a rebuild keeps the growing block
  EXPECT_EQ(m->GetGrowingEnd(0, &end), S_OK);
  EXPECT_EQ(end, 2);
  EXPECT_EQ(m->EndGrowingBlock(), S_OK);
  m->SetGap(kPixGapPlain, 3);
  EXPECT_EQ(m->GetGrowingEnd(0, &end), S_FALSE);
  EXPECT_EQ(end, 6 + 3);  // end of the last block plus the next block's gap
}

TEST(PixMapSettings, RatioGapsAndReservedOperations) {
  BlockRecord* r = new BlockRecord({4});
  {
    // The inner scope destroys the map before the record's count is checked again, which shows
    // that the map gives its reference back.
    Map m(r);
    LONGLONG ratio[2] = {0, 0};
    EXPECT_EQ(m->GetRatio(ratio), S_OK);
    EXPECT_EQ(ratio[0], 1);
    EXPECT_EQ(ratio[1], 1);
    const LONGLONG half[2] = {1, 2};
    EXPECT_EQ(m->SetRatio(half), S_OK);
    const LONGLONG zero[2] = {3, 0};
    // A zero second term is refused and the earlier ratio of 1 to 2 stays in force.
    EXPECT_EQ(m->SetRatio(zero), E_INVALIDARG);
    m->GetRatio(ratio);
    EXPECT_EQ(ratio[0], 1);
    EXPECT_EQ(ratio[1], 2);
    for (int kind : {-1, 3}) EXPECT_EQ(m->SetGap(kind, 5), E_INVALIDARG);
    // Still the bare 4 samples: neither refused kind has added a gap.
    EXPECT_EQ(m.Extent(), 4);
    EXPECT_EQ(m->Reserved1(), E_NOTIMPL);
    EXPECT_EQ(m->Reserved2(), E_NOTIMPL);
    EXPECT_EQ(m->Reserved3(), E_NOTIMPL);
    EXPECT_EQ(m->Reserved4(), E_NOTIMPL);
    EXPECT_EQ(m->Reserved5(), E_NOTIMPL);
    void* p = nullptr;
    ASSERT_EQ(m->QueryInterface(uuidof<IRecordDataPixMap>(), &p), S_OK);
    static_cast<IUnknown*>(p)->Release();
    EXPECT_EQ(r->refs, 2);  // the test's and the map's
  }
  EXPECT_EQ(r->refs, 1);
  r->Release();
}

// Blocks of 4, 6 and 2 samples; gaps: first 1, plain 2, marked 3; block 2 is
// marked. Starts 0, 5, 13; contents [1, 5), [7, 13), [16, 18).
struct ThreeBlocks : ::testing::Test {
  // The map is built from the record, so the record member must stay declared before it. The gaps
  // are set afterwards, and the layout has to follow them.
  ThreeBlocks() : record(new BlockRecord({4, 6, 2}, {2})), map(record) {
    map->SetGap(kPixGapFirst, 1);
    map->SetGap(kPixGapPlain, 2);
    map->SetGap(kPixGapMarked, 3);
  }
  // This gives up only the test's reference. The map member is destroyed after this body and still
  // holds its own, so the record outlives the map's use of it.
  ~ThreeBlocks() override { record->Release(); }
  BlockRecord* record;
  Map map;
};

TEST_F(ThreeBlocks, Layout) {
  EXPECT_EQ(map.Blocks(), 3);
  // Gaps and contents in order: 1 + 4 + 2 + 6 + 3 + 2 = 18.
  EXPECT_EQ(map.Extent(), 18);
  struct Extent {
    LONGLONG start, end;
  } expected[] = {{-1, 5}, {-2, 13}, {-3, 18}};
  for (int b = 0; b < 3; ++b) {
    LONGLONG s = 0, e = 0;
    EXPECT_EQ(map->GetBlockExtent(b, &s, &e), S_OK);
    EXPECT_EQ(s, expected[b].start);
    EXPECT_EQ(e, expected[b].end);
  }
}

// A gap belongs to the block after it: position 5 is the first pixel of block 1's gap, at offset 5
// - 7 = -2. Positions outside the map go to the nearest end block, so 18 gives block 2 at offset
// 18 - 16 = 2, with S_FALSE.
TEST_F(ThreeBlocks, FindBlock) {
  struct Case {
    LONGLONG p;
    HRESULT hr;
    int block;
    LONGLONG offset, end;
  } cases[] = {
      {-3, S_FALSE, 0, -4, 5}, {0, S_OK, 0, -1, 5}, {4, S_OK, 0, 3, 5},   {5, S_OK, 1, -2, 13},
      {12, S_OK, 1, 5, 13},    {13, S_OK, 2, -3, 18}, {17, S_OK, 2, 1, 18}, {18, S_FALSE, 2, 2, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    PixBlockOffset at{};
    LONGLONG end = 0;
    EXPECT_EQ(map->FindBlock(c.p, &at, &end), c.hr);
    EXPECT_EQ(at.block, c.block);
    EXPECT_EQ(at.offset, c.offset);
    EXPECT_EQ(end, c.end);
  }
}

// In a gap the item is not taken from GetBlockItem, whose thousands would show: the previous block
// answers its sample count, 6, and the following block answers 0.
TEST_F(ThreeBlocks, PositionToItem) {
  struct Case {
    int mode;
    LONGLONG p;
    int item, block;
  } cases[] = {
      {0, 9, 1002, 1},   // inside block 1: the record's item at offset 2
      {0, 13, 6, 1},     // offset -3 in block 2's gap of 3: nearer block 1, its sample count
      {0, 15, 0, 2},     // offset -1: nearer block 2
      {1, 15, 6, 1},     // mode 1: always the previous block
      {2, 13, 0, 2},     // another mode: the block itself
      {1, 0, 0, 0},      // block 0 has no previous block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.p);
    LONGLONG offset = 0;
    PixBlockItem item{-1, -1};
    EXPECT_EQ(map->PositionToItem(c.mode, c.p, &offset, &item), S_OK);
    EXPECT_EQ(item.item, c.item);
    EXPECT_EQ(item.block, c.block);
  }
}

// The record names block 2, which exists, so that block itself grows and the count stays 3. Its
// contents start at 13 + 3 = 16.
TEST_F(ThreeBlocks, GrowingTheLastBlock) {
  EXPECT_EQ(map->BeginGrowingBlock(), S_OK);
  LONGLONG end = 0;
  EXPECT_EQ(map->GetGrowingEnd(0, &end), S_OK);
  EXPECT_EQ(end, 16);
  EXPECT_EQ(map.Blocks(), 3);
  map->EndGrowingBlock();
  EXPECT_EQ(map->GetGrowingEnd(0, &end), S_FALSE);
  // With nothing growing, the answer is where a next block would start: the extent plus the plain
  // gap.
  EXPECT_EQ(end, 18 + 2);
}

TEST_F(ThreeBlocks, GrowingANewBlockAfterTheLast) {
  // Block 3 is one past the existing blocks, so growing appends a block. It is unmarked and gets
  // the plain gap of 2.
  record->lastBlock = 3;
  EXPECT_EQ(map->BeginGrowingBlock(), S_OK);
  EXPECT_EQ(map.Blocks(), 4);
  LONGLONG end = 0;
  EXPECT_EQ(map->GetGrowingEnd(0, &end), S_OK);
  EXPECT_EQ(end, 18 + 2);
}

TEST_F(ThreeBlocks, ALastBlockBeyondTheBlocksIsRefused) {
  // Block 5 would leave blocks 3 and 4 undefined. The refusal changes nothing: no block is growing
  // and the count is still 3.
  record->lastBlock = 5;
  EXPECT_EQ(map->BeginGrowingBlock(), E_UNEXPECTED);
  LONGLONG end = 0;
  EXPECT_EQ(map->GetGrowingEnd(0, &end), S_FALSE);
  EXPECT_EQ(end, 20);
  EXPECT_EQ(map.Blocks(), 3);
}

}  // namespace
