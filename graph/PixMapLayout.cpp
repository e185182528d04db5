/*
 * Answers extent and position queries from the sorted block starts, which RebuildNow fills in the
 * derived map. Setters mark the layout dirty and the public queries rebuild first, while BlockAt,
 * BlockEnd and GrowingEnd read the layout as it stands, so their callers must have rebuilt
 * already.
 */
#include "graph/PixMapLayout.h"

#include <climits>

namespace GUILib {

HRESULT PixMapLayout::SetOption(int option) {
  settings_.option = option;
  dirty_ = true;
  return S_OK;
}

HRESULT PixMapLayout::Reserved1() {
  dirty_ = true;
  return E_NOTIMPL;
}

HRESULT PixMapLayout::SetGap(int kind, int pixels) {
  dirty_ = true;
  return settings_.SetGap(kind, pixels);
}

HRESULT PixMapLayout::SetRatio(const LONGLONG* ratio) {
  HRESULT hr = settings_.SetRatio(ratio);
  if (SUCCEEDED(hr)) dirty_ = true;
  return hr;
}

HRESULT PixMapLayout::GetRatio(LONGLONG* ratio) { return settings_.GetRatio(ratio); }

HRESULT PixMapLayout::Reserved2() {
  dirty_ = true;
  return E_NOTIMPL;
}

HRESULT PixMapLayout::Rebuild() {
  RebuildNow();
  return S_OK;
}

HRESULT PixMapLayout::EndGrowingBlock() {
  growing_ = false;
  // The layout is not marked dirty, so the block's start stays in place until the next rebuild.
  return S_OK;
}

LONGLONG PixMapLayout::BlockEnd(int block) const {
  // A block followed by another ends at the stored start of that one; only the last is measured
  // afresh, so its growth shows without a rebuild.
  if (block + 1 < Count()) return blockStarts_[unsigned(block + 1)];
  return blockStarts_[unsigned(block)] + Gap(block) + BlockLength(block);
}

int PixMapLayout::BlockAt(LONGLONG p) const {
  int lo = 0, hi = Count() - 1;  // answer in [lo, hi]
  if (hi < 0 || p < 0) return 0;
  while (lo < hi) {
    // The middle is rounded up so that lo = mid always advances: with lo 0 and hi 1 it is 1, where
    // rounding down would give 0 and could loop forever.
    const int mid = lo + (hi - lo + 1) / 2;
    if (blockStarts_[unsigned(mid)] <= p)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

HRESULT PixMapLayout::GrowingEnd(LONGLONG* end) const {
  if (!end) return E_POINTER;
  if (growing_ && growingBlock_ < Count()) {
    *end = blockStarts_[unsigned(growingBlock_)] + Gap(growingBlock_);
    return S_OK;
  }
  *end = LastEnd() + Gap(Count());
  return S_FALSE;
}

HRESULT PixMapLayout::GetTotalExtent(LONGLONG* extent) {
  if (!extent) return E_POINTER;
  RebuildIfDirty();
  *extent = LastEnd();
  return S_OK;
}

HRESULT PixMapLayout::GetBlockCount(int* count) {
  if (!count) return E_POINTER;
  RebuildIfDirty();
  *count = Count();
  return S_OK;
}

HRESULT PixMapLayout::FindBlock(LONGLONG position, PixBlockOffset* at, LONGLONG* blockEnd) {
  if (!at || !blockEnd) return E_POINTER;
  RebuildIfDirty();
  if (Count() == 0) {
    *at = PixBlockOffset{position, 0};
    *blockEnd = 0;
    return S_FALSE;
  }
  const int b = BlockAt(position);
  *at = PixBlockOffset{position - Gap(b) - blockStarts_[unsigned(b)], b};
  *blockEnd = BlockEnd(b);
  // A position at or past the end can only belong to the last block, since BlockAt would otherwise
  // have chosen the next one.
  return position < 0 || position >= *blockEnd ? S_FALSE : S_OK;
}

HRESULT PixMapLayout::GetBlockExtent(int block, LONGLONG* start, LONGLONG* end) {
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

}  // namespace GUILib
