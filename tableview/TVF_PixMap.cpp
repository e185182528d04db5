/*
 * Maps positions one to one to data rows in a single block that starts at 0. RebuildNow lays out
 * only the block's start; its length comes from DataRows, which asks the client through StoredRows
 * at each call.
 */
#include "tableview/TVF_PixMap.h"

#include <climits>

TVF_PixMap::TVF_PixMap(IUnknown* rows, int firstRow, int firstColumn, DWORD dataFlags)
    : firstRow_(firstRow), firstColumn_(firstColumn), dataFlags_(dataFlags) {
  if (rows) rows->QueryInterface(uuidof<ITableStoredRowInfo>(), reinterpret_cast<void**>(rows_.Out()));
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
  // With 11 stored rows and 1 header row this gives 10. A failed query counts as 0 stored rows, so
  // the result is 0.
  const LONGLONG rows = LONGLONG(stored) - firstRow_;
  return rows > 0 ? rows : 0;
}

void TVF_PixMap::RebuildNow() {
  blockStarts_.RemoveAll();
  blockStarts_.Add(0);
  dirty_ = false;
}

HRESULT TVF_PixMap::BeginGrowingBlock() {
  growing_ = true;
  growingBlock_ = 0;
  if (Count() == 0) blockStarts_.Add(0);
  return S_OK;
}

HRESULT TVF_PixMap::GetGrowingEnd(DWORD, LONGLONG* end) { return GrowingEnd(end); }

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
  // A negative offset lies in the gap before block b. Mode 0 picks the nearer side: with a gap of
  // 10, offset −3 stays (−3 + 5 ≥ 0) and −7 goes to the block before. Mode 1 goes back, other
  // modes stay, and block 0 has nothing before it.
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
