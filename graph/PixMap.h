// Lays the blocks of a record-data object out along a pixel axis: block i's
// samples take [start(i) + gap(i), start(i) + gap(i) + length(i)) at the map's
// ratio, where gap(i) is the first-block gap for block 0, else the marked or
// the plain gap as the block has markers or not.
#pragma once

#include "foundation/InterfacePtr.h"
#include "graph/PixMapLayout.h"
#include "platform/host/IRecordData.h"

namespace GUILib {

class PixMap final : public PixMapLayout {
 public:
  // Holds a reference to record (which may be null: no blocks). Count 0.
  explicit PixMap(IRecordData* record);

  // Takes data's IRecordData (none when it has none).
  HRESULT STDMETHODCALLTYPE SetRecordData(DWORD flags, IUnknown* data) override;
  // Follows the record's last block as it grows. Refused with E_UNEXPECTED
  // when the record names a last block beyond the ones there are, and with
  // E_FAIL without a record.
  HRESULT STDMETHODCALLTYPE BeginGrowingBlock() override;
  // While growing, the first pixel of the growing block's samples (S_OK);
  // otherwise where a next block's samples would start (S_FALSE).
  HRESULT STDMETHODCALLTYPE GetGrowingEnd(DWORD flags, LONGLONG* end) override;
  // A null out pointer does nothing.
  HRESULT STDMETHODCALLTYPE GetRecordData(IUnknown** data) override;
  HRESULT STDMETHODCALLTYPE PositionToItem(int mode, LONGLONG position, LONGLONG* offset,
                                           PixBlockItem* item) override;
  HRESULT STDMETHODCALLTYPE Reserved3() override;
  HRESULT STDMETHODCALLTYPE Reserved4() override;
  HRESULT STDMETHODCALLTYPE Reserved5() override;

 private:
  ~PixMap() override = default;

  // The record's blocks, one after the other; a block still growing keeps its
  // place after the last one.
  void RebuildNow() override;
  // The first-block gap for block 0, else the marked or the plain gap as the
  // block has markers or not.
  int Gap(int block) const override;
  LONGLONG BlockLength(int block) const override;

  ReleaseInterfacePtr<IRecordData> record_;
};

}  // namespace GUILib
