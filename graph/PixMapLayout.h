// What every pixel map shares: its layout settings, the start of each block
// along the pixel axis and the growing block, with the operations that only
// set or read them. A map says how its blocks are laid out (RebuildNow), how
// long a block is and which gap stands before it, and turns positions into
// items itself.
#pragma once

#include "foundation/Containers/CArrayCtor.h"
#include "foundation/SimpleUnknownImp.h"
#include "graph/PixMapSettings.h"
#include "platform/host/IRecordDataPixMap.h"

namespace GUILib {

class PixMapLayout : public SimpleUnknownImp1<IRecordDataPixMap> {
 public:
  HRESULT STDMETHODCALLTYPE SetOption(int option) override;
  HRESULT STDMETHODCALLTYPE Reserved1() override;
  // kind: PixGapKind; any other kind is E_INVALIDARG.
  HRESULT STDMETHODCALLTYPE SetGap(int kind, int pixels) override;
  // A zero denominator is E_INVALIDARG and changes nothing.
  HRESULT STDMETHODCALLTYPE SetRatio(const LONGLONG* ratio) override;
  HRESULT STDMETHODCALLTYPE GetRatio(LONGLONG* ratio) override;
  HRESULT STDMETHODCALLTYPE Reserved2() override;
  HRESULT STDMETHODCALLTYPE Rebuild() override;
  HRESULT STDMETHODCALLTYPE EndGrowingBlock() override;
  HRESULT STDMETHODCALLTYPE GetTotalExtent(LONGLONG* extent) override;
  HRESULT STDMETHODCALLTYPE GetBlockCount(int* count) override;
  HRESULT STDMETHODCALLTYPE FindBlock(LONGLONG position, PixBlockOffset* at, LONGLONG* blockEnd) override;
  HRESULT STDMETHODCALLTYPE GetBlockExtent(int block, LONGLONG* start, LONGLONG* end) override;

 protected:
  ~PixMapLayout() override = default;

  // Lays the blocks out anew and clears the dirty mark.
  virtual void RebuildNow() = 0;
  // The gap before the block's samples, in pixels.
  virtual int Gap(int block) const = 0;
  // The block's samples at the ratio, in pixels.
  virtual LONGLONG BlockLength(int block) const = 0;

  void RebuildIfDirty() {
    if (dirty_) RebuildNow();
  }
  int Count() const { return int(blockStarts_.GetCount()); }
  // End of a block's samples (the next block's start, or for the last one
  // its start, gap and current length); 0 with no blocks.
  LONGLONG BlockEnd(int block) const;
  LONGLONG LastEnd() const { return Count() ? BlockEnd(Count() - 1) : 0; }
  // The last block whose start is at or below p (0 for p below every start).
  int BlockAt(LONGLONG p) const;
  // As the layout stands: while growing, the first pixel of the growing
  // block's samples (S_OK); otherwise where a next block's samples would
  // start (S_FALSE).
  HRESULT GrowingEnd(LONGLONG* end) const;

  PixMapSettings settings_;
  CArrayCtor<LONGLONG> blockStarts_{8, true};
  int growingBlock_ = 0;
  bool growing_ = false;
  bool dirty_ = true;
};

}  // namespace GUILib
