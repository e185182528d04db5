/*
 * Keeps the start of each block in blockStarts_ and answers position queries from it. New data
 * only sets dirty_; the next query lays the blocks out again, so RebuildIfDirty must run before
 * Count or BlockAt is relied on. Gaps and lengths are asked of the record at each use, which lets
 * the last block grow between rebuilds.
 */
#include "graph/PixMap.h"

#include <climits>

#include "foundation/Bitset.h"
#include "platform/win32/return_if_failed.h"

namespace GUILib {

PixMap::PixMap(IRecordData* record) : record_(record) {}

HRESULT PixMap::SetRecordData(DWORD, IUnknown* data) {
  ReleaseInterfacePtr<IRecordData> record;
  if (data) data->QueryInterface(uuidof<IRecordData>(), reinterpret_cast<void**>(record.Out()));
  record_ = std::move(record);
  dirty_ = true;
  return S_OK;
}

int PixMap::Gap(int block) const {
  if (block == 0) return settings_.firstGap;
  if (!record_) return settings_.plainGap;
  IWYKBitset* markers = nullptr;
  const HRESULT hr = record_->GetBlockMarkers(0, block, &markers);
  if (FAILED(hr) || !markers) {
    if (markers) markers->Release();
    return settings_.plainGap;
  }
  const WYK::Bitset set(markers);
  markers->Release();
  return set.IsEmpty() ? settings_.plainGap : settings_.markedGap;
}

LONGLONG PixMap::BlockLength(int block) const {
  LONGLONG length = 0;
  if (!record_ || FAILED(record_->GetBlockLengthAtRatio(0, block, settings_.ratio, &length))) return 0;
  return length;
}

void PixMap::RebuildNow() {
  blockStarts_.RemoveAll();
  int n = 0;
  if (record_ && FAILED(record_->GetBlockCount(0, &n))) n = 0;
  LONGLONG sum = 0;
  for (int i = 0; i < n; ++i) {
    blockStarts_.Add(sum);
    // With first gap 5, plain gap 10 and unmarked blocks of 100 and 50 pixels, the starts are 0
    // and 105 and the last end is 165.
    sum += BlockLength(i) + Gap(i);
  }
  // A block still growing keeps its place after the last one.
  if (record_ && growing_ && growingBlock_ == n) blockStarts_.Add(sum);
  dirty_ = false;
}

HRESULT PixMap::BeginGrowingBlock() {
  RebuildIfDirty();
  if (!record_) return E_FAIL;
  int last = 0;
  OX_RETURN_IF_FAILED(record_->GetLastBlock(0, &last));
  // An index equal to Count() is a block not laid out yet: with two blocks, 2 gets a start at the
  // current end and 3 is refused.
  if (last < 0 || last > Count()) return E_UNEXPECTED;
  if (last == Count()) blockStarts_.Add(LastEnd());
  growingBlock_ = last;
  growing_ = true;
  return S_OK;
}

HRESULT PixMap::GetGrowingEnd(DWORD, LONGLONG* end) {
  if (!end) return E_POINTER;
  RebuildIfDirty();
  return GrowingEnd(end);
}

HRESULT PixMap::GetRecordData(IUnknown** data) {
  if (!data) return S_OK;
  *data = record_.Get();
  if (*data) (*data)->AddRef();
  return S_OK;
}

HRESULT PixMap::PositionToItem(int mode, LONGLONG position, LONGLONG* offset, PixBlockItem* item) {
  if (!offset || !item) return E_POINTER;
  RebuildIfDirty();
  if (Count() == 0 || !record_) {
    *offset = position;
    *item = PixBlockItem{0, 0};
    return S_FALSE;
  }
  const int b = BlockAt(position);
  const int gap = Gap(b);
  *offset = position - gap - blockStarts_[unsigned(b)];
  item->block = b;
  item->item = 0;
  if (*offset >= 0) return record_->GetBlockItem(0, b, *offset, &item->item);
  // Inside a gap, mode 0 takes the nearer side, mode 1 goes back a block and other modes stay;
  // block 0 has nothing before it. With start 100 and gap 10, position 106 gives offset -4 and
  // stays in mode 0, while 104 gives -6 and goes back.
  const bool stays = b == 0 || (mode == 0 && *offset + gap / 2 >= 0) || (mode != 0 && mode != 1);
  if (stays) return S_OK;
  item->block = b - 1;
  return record_->GetBlockSampleCount(0, b - 1, &item->item);
}

HRESULT PixMap::Reserved3() { return E_NOTIMPL; }
HRESULT PixMap::Reserved4() { return E_NOTIMPL; }
HRESULT PixMap::Reserved5() { return E_NOTIMPL; }

}  // namespace GUILib
