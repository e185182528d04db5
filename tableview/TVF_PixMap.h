// The grid's pixel map: positions are data rows (ratio 1/1) and the one block
// covers every data row the client stores, that is its stored row count less
// the grid's header rows. The count is asked again whenever the map is dirty.
#pragma once

#include "foundation/Containers/CArrayCtor.h"
#include "foundation/InterfacePtr.h"
#include "foundation/SimpleUnknownImp.h"
#include "graph/PixMapSettings.h"
#include "platform/host/IRecordDataPixMap.h"
#include "tableview/ITableStoredRowInfo.h"

class TVF_PixMap final : public SimpleUnknownImp1<IRecordDataPixMap> {
 public:
  // rows: queried for ITableStoredRowInfo, held with a reference (none when it
  // doesn't answer it: the map then has no rows). firstRow: the grid's header
  // rows; dataFlags: passed to every stored-row query. Count 0.
  TVF_PixMap(IUnknown* rows, int firstRow, int firstColumn, DWORD dataFlags);

  HRESULT STDMETHODCALLTYPE SetOption(int option) override;
  HRESULT STDMETHODCALLTYPE Reserved1() override;
  // kind: PixGapKind; any other kind is E_INVALIDARG.
  HRESULT STDMETHODCALLTYPE SetGap(int kind, int pixels) override;
  // A zero denominator is E_INVALIDARG and changes nothing.
  HRESULT STDMETHODCALLTYPE SetRatio(const LONGLONG* ratio) override;
  HRESULT STDMETHODCALLTYPE GetRatio(LONGLONG* ratio) override;
  HRESULT STDMETHODCALLTYPE Reserved2() override;
  // The map has no record: marks dirty, E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE SetRecordData(DWORD flags, IUnknown* data) override;
  HRESULT STDMETHODCALLTYPE Rebuild() override;
  HRESULT STDMETHODCALLTYPE BeginGrowingBlock() override;
  HRESULT STDMETHODCALLTYPE EndGrowingBlock() override;
  HRESULT STDMETHODCALLTYPE GetGrowingEnd(DWORD flags, LONGLONG* end) override;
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
  ~TVF_PixMap() override = default;

  void RebuildIfDirty() {
    if (dirty_) RebuildNow();
  }
  void RebuildNow();
  int Gap(int block) const { return block == 0 ? settings_.firstGap : settings_.plainGap; }
  int Count() const { return int(blockStarts_.GetCount()); }
  // The client's stored rows (0 when it can't say) and the data rows among them
  // (never below 0: a client with no rows at all has no data rows).
  HRESULT StoredRows(int* count) const;
  LONGLONG DataRows() const;
  LONGLONG BlockEnd(int block) const;
  LONGLONG LastEnd() const { return Count() ? BlockEnd(Count() - 1) : 0; }
  int BlockAt(LONGLONG p) const;

  ReleaseInterfacePtr<ITableStoredRowInfo> rows_;
  GUILib::PixMapSettings settings_;
  CArrayCtor<LONGLONG> blockStarts_{8, true};
  int growingBlock_ = 0;
  bool growing_ = false;
  bool dirty_ = true;
  int firstRow_;
  int firstColumn_;  // kept from the renderer, not used
  DWORD dataFlags_;
};
