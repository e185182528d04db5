#include "tableview/TVF_PixMap.h"

#include <climits>

TVF_PixMap::TVF_PixMap(IUnknown* rows, int firstRow, int firstColumn, DWORD dataFlags)
    : firstRow_(firstRow), firstColumn_(firstColumn), dataFlags_(dataFlags) {
  if (rows) rows->QueryInterface(uuidof<ITableStoredRowInfo>(), reinterpret_cast<void**>(rows_.Out()));
}

HRESULT TVF_PixMap::SetOption(int option) {
  settings_.option = option;
  dirty_ = true;
  return S_OK;
}

HRESULT TVF_PixMap::Reserved1() {
  dirty_ = true;
  return E_NOTIMPL;
}

HRESULT TVF_PixMap::SetGap(int kind, int pixels) {
  dirty_ = true;
  return settings_.SetGap(kind, pixels);
}

HRESULT TVF_PixMap::SetRatio(const LONGLONG* ratio) {
  HRESULT hr = settings_.SetRatio(ratio);
  if (SUCCEEDED(hr)) dirty_ = true;
  return hr;
}

HRESULT TVF_PixMap::GetRatio(LONGLONG* ratio) { return settings_.GetRatio(ratio); }

HRESULT TVF_PixMap::Reserved2() {
  dirty_ = true;
  return E_NOTIMPL;
}

HRESULT TVF_PixMap::SetRecordData(DWORD, IUnknown*) {
  dirty_ = true;
  return E_NOTIMPL;
}

HRESULT TVF_PixMap::GetRecordData(IUnknown**) { return E_NOTIMPL; }

HRESULT TVF_PixMap::StoredRows(int* count) const {
  *count = 0;
  if (!rows_) return S_OK;
  const HRESULT hr = rows_->GetStoredRowCount(dataFlags_, count);
  if (FAILED(hr)) *count = 0;
  return hr;
}

LONGLONG TVF_PixMap::DataRows() const {
  int stored = 0;
  StoredRows(&stored);
  const LONGLONG rows = LONGLONG(stored) - firstRow_;
  return rows > 0 ? rows : 0;
}

void TVF_PixMap::RebuildNow() {
  blockStarts_.RemoveAll();
  blockStarts_.Add(0);
  dirty_ = false;
}

HRESULT TVF_PixMap::Rebuild() {
  RebuildNow();
  return S_OK;
}

LONGLONG TVF_PixMap::BlockEnd(int block) const {
  if (block + 1 < Count()) return blockStarts_[unsigned(block + 1)];
  return blockStarts_[unsigned(block)] + DataRows() + Gap(block);
}

int TVF_PixMap::BlockAt(LONGLONG p) const {
  int lo = 0, hi = Count() - 1;  // answer in [lo, hi]
  if (hi < 0 || p < 0) return 0;
  while (lo < hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    if (blockStarts_[unsigned(mid)] <= p)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

HRESULT TVF_PixMap::BeginGrowingBlock() {
  growing_ = true;
  growingBlock_ = 0;
  if (Count() == 0) blockStarts_.Add(0);
  return S_OK;
}

HRESULT TVF_PixMap::EndGrowingBlock() {
  growing_ = false;
  return S_OK;
}

// Reads the layout as it stands: never rebuilds.
HRESULT TVF_PixMap::GetGrowingEnd(DWORD, LONGLONG* end) {
  if (!end) return E_POINTER;
  if (growing_ && growingBlock_ < Count()) {
    *end = blockStarts_[unsigned(growingBlock_)] + Gap(growingBlock_);
    return S_OK;
  }
  *end = LastEnd() + Gap(Count());
  return S_FALSE;
}

HRESULT TVF_PixMap::GetTotalExtent(LONGLONG* extent) {
  if (!extent) return E_POINTER;
  RebuildIfDirty();
  *extent = LastEnd();
  return S_OK;
}

HRESULT TVF_PixMap::GetBlockCount(int* count) {
  if (!count) return E_POINTER;
  RebuildIfDirty();
  *count = Count();
  return S_OK;
}

HRESULT TVF_PixMap::FindBlock(LONGLONG position, PixBlockOffset* at, LONGLONG* blockEnd) {
  if (!at || !blockEnd) return E_POINTER;
  RebuildIfDirty();
  const int b = BlockAt(position);
  *at = PixBlockOffset{position - blockStarts_[unsigned(b)] - Gap(b), b};
  *blockEnd = BlockEnd(b);
  return position < 0 || position >= *blockEnd ? S_FALSE : S_OK;
}

HRESULT TVF_PixMap::GetBlockExtent(int block, LONGLONG* start, LONGLONG* end) {
  if (!start || !end) return E_POINTER;
  RebuildIfDirty();
  if (block < 0 || block >= Count()) {
    *start = *end = LLONG_MIN;
    return S_FALSE;
  }
  *start = -LONGLONG(Gap(block));
  *end = BlockEnd(block);
  return S_OK;
}

HRESULT TVF_PixMap::PositionToItem(int mode, LONGLONG position, LONGLONG* offset, PixBlockItem* item) {
  if (!offset || !item) return E_POINTER;
  RebuildIfDirty();
  const int b = BlockAt(position);
  const int gap = Gap(b);
  *offset = position - blockStarts_[unsigned(b)] - gap;
  item->block = b;
  item->item = 0;
  if (*offset >= 0) {
    item->item = *offset > INT_MAX ? INT_MAX : int(*offset);
    return S_OK;
  }
  const bool stays = b == 0 || (mode == 0 && *offset + gap / 2 >= 0) || (mode != 0 && mode != 1);
  if (stays) return S_OK;
  // Into the last row of the block before.
  item->block = b - 1;
  int stored = 0;
  const HRESULT hr = StoredRows(&stored);
  item->item = stored - 1;
  return hr;
}

HRESULT TVF_PixMap::Reserved3() { return S_OK; }
HRESULT TVF_PixMap::Reserved4() { return S_OK; }
HRESULT TVF_PixMap::Reserved5() { return S_OK; }
