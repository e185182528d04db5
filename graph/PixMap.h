// Lays the blocks of a record-data object out along a pixel axis: block i's
// samples take [start(i) + gap(i), start(i) + gap(i) + length(i)) at the map's
// ratio, where gap(i) is the first-block gap for block 0, else the marked or
// the plain gap as the block has markers or not.
#pragma once

#include "foundation/Containers/CArrayCtor.h"
#include "foundation/InterfacePtr.h"
#include "foundation/SimpleUnknownImp.h"
#include "graph/PixMapSettings.h"
#include "platform/host/IRecordData.h"
#include "platform/host/IRecordDataPixMap.h"

namespace GUILib {

class PixMap final : public SimpleUnknownImp1<IRecordDataPixMap> {
 public:
  // Holds a reference to record (which may be null: no blocks). Count 0.
  explicit PixMap(IRecordData* record);

  HRESULT STDMETHODCALLTYPE SetOption(int option) override;
  HRESULT STDMETHODCALLTYPE Reserved1() override;
  // kind: PixGapKind; any other kind is E_INVALIDARG.
  HRESULT STDMETHODCALLTYPE SetGap(int kind, int pixels) override;
  // A zero denominator is E_INVALIDARG and changes nothing.
  HRESULT STDMETHODCALLTYPE SetRatio(const LONGLONG* ratio) override;
  HRESULT STDMETHODCALLTYPE GetRatio(LONGLONG* ratio) override;
  HRESULT STDMETHODCALLTYPE Reserved2() override;
  // Takes data's IRecordData (none when it has none).
  HRESULT STDMETHODCALLTYPE SetRecordData(DWORD flags, IUnknown* data) override;
  HRESULT STDMETHODCALLTYPE Rebuild() override;
  // Follows the record's last block as it grows. Refused with E_UNEXPECTED
  // when the record names a last block beyond the ones there are, and with
  // E_FAIL without a record.
  HRESULT STDMETHODCALLTYPE BeginGrowingBlock() override;
  HRESULT STDMETHODCALLTYPE EndGrowingBlock() override;
  // While growing, the first pixel of the growing block's samples (S_OK);
  // otherwise where a next block's samples would start (S_FALSE).
  HRESULT STDMETHODCALLTYPE GetGrowingEnd(DWORD flags, LONGLONG* end) override;
  // A null out pointer does nothing.
  HRESULT STDMETHODCALLTYPE GetRecordData(IUnknown** data) override;
  HRESULT STDMETHODCALLTYPE GetTotalExtent(LONGLONG* extent) override;
  HRESULT STDMETHODCALLTYPE GetBlockCount(int* count) override;
  HRESULT STDMETHODCALLTYPE FindBlock(LONGLONG position, PixBlockOffset* at, LONGLONG* blockEnd) override;
  HRESULT STDMETHODCALLTYPE GetBlockExtent(int block, LONGLONG* start, LONGLONG* end) override;
  HRESULT STDMETHODCALLTYPE PositionToItem(int mode, LONGLONG position, LONGLONG* offset,
                                           PixBlockItem* item) override;
  HRESULT STDMETHODCALLTYPE Reserved3() override;
  HRESULT STDMETHODCALLTYPE Reserved4() override;
  HRESULT STDMETHODCALLTYPE Reserved5() override;

 private:
  ~PixMap() override = default;

  void RebuildIfDirty() {
    if (dirty_) RebuildNow();
  }
  void RebuildNow();
  int Gap(int block) const;
  LONGLONG BlockLength(int block) const;
  int Count() const { return int(blockStarts_.GetCount()); }
  // End of a block's samples (the next block's start, or for the last one
  // its start, gap and current length); 0 with no blocks.
  LONGLONG BlockEnd(int block) const;
  LONGLONG LastEnd() const { return Count() ? BlockEnd(Count() - 1) : 0; }
  // The last block whose start is at or below p (0 for p below every start).
  int BlockAt(LONGLONG p) const;

  ReleaseInterfacePtr<IRecordData> record_;
  GUILib::PixMapSettings settings_;
  CArrayCtor<LONGLONG> blockStarts_{8, true};
  int growingBlock_ = 0;
  bool growing_ = false;
  bool dirty_ = true;
};

}  // namespace GUILib
