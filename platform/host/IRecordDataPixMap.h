// Lays the blocks of recorded data out along a pixel axis: each block is
// preceded by a gap, and its samples take pixels at the map's ratio.
#pragma once

#include "platform/win32/unknwn.h"

// A pixel inside a block: its offset from the block's first sample.
struct PixBlockOffset {
  LONGLONG offset;
  int block;
};

// The item (sample) of a block at a pixel.
struct PixBlockItem {
  int item;
  int block;
};

// Kinds of gap for SetGap.
enum PixGapKind : int { kPixGapFirst = 0, kPixGapPlain = 1, kPixGapMarked = 2 };

// Operations that read the layout rebuild it first when a setting changed.
struct IRecordDataPixMap : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetOption(int option) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved1() = 0;
  virtual HRESULT STDMETHODCALLTYPE SetGap(int kind, int pixels) = 0;
  // ratio: numerator and denominator (samples per pixel).
  virtual HRESULT STDMETHODCALLTYPE SetRatio(const LONGLONG* ratio) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRatio(LONGLONG* ratio) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved2() = 0;
  virtual HRESULT STDMETHODCALLTYPE SetRecordData(DWORD flags, IUnknown* data) = 0;
  virtual HRESULT STDMETHODCALLTYPE Rebuild() = 0;
  virtual HRESULT STDMETHODCALLTYPE BeginGrowingBlock() = 0;
  virtual HRESULT STDMETHODCALLTYPE EndGrowingBlock() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetGrowingEnd(DWORD flags, LONGLONG* end) = 0;
  // *data receives the record data with one reference.
  virtual HRESULT STDMETHODCALLTYPE GetRecordData(IUnknown** data) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTotalExtent(LONGLONG* extent) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBlockCount(int* count) = 0;
  // S_FALSE when the position lies outside every block.
  virtual HRESULT STDMETHODCALLTYPE FindBlock(LONGLONG position, PixBlockOffset* at, LONGLONG* blockEnd) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBlockExtent(int block, LONGLONG* start, LONGLONG* end) = 0;
  // mode 0: a pixel in a gap goes to the nearer block; 1: to the previous one;
  // any other: to the following one.
  virtual HRESULT STDMETHODCALLTYPE PositionToItem(int mode, LONGLONG position, LONGLONG* offset,
                                                   PixBlockItem* item) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved3() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;

 protected:
  ~IRecordDataPixMap() = default;
};
OX_DECLARE_IID(IRecordDataPixMap, "{49896434-BD68-40F9-AB75-7892BDE78CF3}");
