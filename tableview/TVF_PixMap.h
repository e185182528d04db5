// The grid's pixel map: positions are data rows (ratio 1/1) and the one block
// covers every data row the client stores, that is its stored row count less
// the grid's header rows. The count is asked again whenever the map is dirty.
#pragma once

#include "foundation/InterfacePtr.h"
#include "graph/PixMapLayout.h"
#include "tableview/ITableStoredRowInfo.h"

class TVF_PixMap final : public GUILib::PixMapLayout {
 public:
  // rows: queried for ITableStoredRowInfo, held with a reference (none when it
  // doesn't answer it: the map then has no rows). firstRow: the grid's header
  // rows; dataFlags: passed to every stored-row query. Count 0.
  TVF_PixMap(IUnknown* rows, int firstRow, int firstColumn, DWORD dataFlags);

  // The map has no record: marks dirty, E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE SetRecordData(DWORD flags, IUnknown* data) override;
  HRESULT STDMETHODCALLTYPE BeginGrowingBlock() override;
  // Reads the layout as it stands: never rebuilds.
  HRESULT STDMETHODCALLTYPE GetGrowingEnd(DWORD flags, LONGLONG* end) override;
  HRESULT STDMETHODCALLTYPE GetRecordData(IUnknown** data) override;
  HRESULT STDMETHODCALLTYPE PositionToItem(int mode, LONGLONG position, LONGLONG* offset,
                                           PixBlockItem* item) override;
  HRESULT STDMETHODCALLTYPE Reserved3() override;
  HRESULT STDMETHODCALLTYPE Reserved4() override;
  HRESULT STDMETHODCALLTYPE Reserved5() override;

 private:
  ~TVF_PixMap() override = default;

  // One block, at 0.
  void RebuildNow() override;
  int Gap(int block) const override { return block == 0 ? settings_.firstGap : settings_.plainGap; }
  LONGLONG BlockLength(int) const override { return DataRows(); }
  // The client's stored rows (0 when it can't say) and the data rows among them
  // (never below 0: a client with no rows at all has no data rows).
  HRESULT StoredRows(int* count) const;
  LONGLONG DataRows() const;

  ReleaseInterfacePtr<ITableStoredRowInfo> rows_;
  int firstRow_;
  int firstColumn_;  // kept from the renderer, not used
  DWORD dataFlags_;
};
