// Recorded data: channels, blocks, units, sample intervals and enumerators;
// and the observers of record data.
#pragma once

#include "platform/host/IEnumFloatEx.h"
#include "platform/host/IWYKString.h"

struct IRecordDataPixMap;
struct IEnumFloatPixEx;
struct IWYKBitset;

// Channels and blocks count from 0. A position is {sample offset, block}.
struct RecordPosition {
  int offset;
  int block;
};

// Block argument meaning the last block of the recording.
inline constexpr int kLastRecordBlock = 0x7FFFFFFE;
// End offset meaning "to the end of the block", following a growing block.
inline constexpr int kRecordBlockEnd = 0x7FFFFFFF;

// The flags a client of recorded data passes to read units, sample intervals
// and enumerators (the host's own views pass 0xC0000000 for titles and plots).
inline constexpr DWORD kRecordDataFlags = 0xC0001000;

// Transform of a read value: (value + offset) x scale.
struct ValueScale {
  double scale;
  double offset;
};

// Every operation takes the caller's flags first (such as 0xC0000000 or
// 0xC0001000). Texts come back as new strings with one reference.
struct IRecordData : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetChannelName(DWORD flags, int channel, IWYKString** name) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetChannelCount(DWORD flags, int* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSampleCount(DWORD flags, int* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetChannelSampleCount(DWORD flags, int channel, int* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBlockCount(DWORD flags, int* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBlockSampleCount(DWORD flags, int block, int* count) = 0;
  // The end of the recorded data: {samples in the last block, last block}.
  virtual HRESULT STDMETHODCALLTYPE GetDataEnd(DWORD flags, RecordPosition* end) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetLastBlock(DWORD flags, int* block) = 0;
  // *has: VARIANT_TRUE when the channel has samples in the block.
  virtual HRESULT STDMETHODCALLTYPE HasChannelData(DWORD flags, int block, int channel, SHORT* has) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetChannelUnits(DWORD flags, int block, int channel, IWYKString** units) = 0;
  // scale may be null (the value as stored).
  virtual HRESULT STDMETHODCALLTYPE GetValueAsDouble(DWORD flags, RecordPosition at, int channel,
                                                     const ValueScale* scale, double* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetValue(DWORD flags, RecordPosition at, int channel, const ValueScale* scale,
                                             float* value) = 0;
  // The channel from start up to end offset in start's block; kRecordBlockEnd
  // follows the block to its end as it grows.
  virtual HRESULT STDMETHODCALLTYPE CreateEnumerator(DWORD flags, int channel, RecordPosition start, int end,
                                                     DWORD options, IEnumFloatEx** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreatePixMap(DWORD flags, IRecordDataPixMap** out) = 0;
  // ratio: two 64-bit values, numerator and denominator.
  virtual HRESULT STDMETHODCALLTYPE GetBlockLengthAtRatio(DWORD flags, int block, const LONGLONG* ratio,
                                                          LONGLONG* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreatePixEnumerator(DWORD flags, int channel, int reserved, const LONGLONG* start,
                                                        LONGLONG end, int reserved2, int reserved3,
                                                        IEnumFloatPixEx** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBlockSampleInterval(DWORD flags, int block, double* seconds) = 0;
  // The marker set of a block; *markers is null when the block has none.
  virtual HRESULT STDMETHODCALLTYPE GetBlockMarkers(DWORD flags, int block, IWYKBitset** markers) = 0;
  // The item (sample) of a block at a layout offset.
  virtual HRESULT STDMETHODCALLTYPE GetBlockItem(DWORD flags, int block, LONGLONG offset, int* item) = 0;

 protected:
  ~IRecordData() = default;
};
OX_DECLARE_IID(IRecordData, "{AD6CD303-7868-4A12-B4AE-97C02EE8F5E3}");

struct IRecordDataObserver : IUnknown {
  // (0, 0): all data changed.
  virtual HRESULT STDMETHODCALLTYPE RecordDataChanged(int first, int end) = 0;

 protected:
  ~IRecordDataObserver() = default;
};
OX_DECLARE_IID(IRecordDataObserver, "{69A773B4-4B9C-434F-8C9F-8333E61EC28B}");

struct IRecordDataObservers : IUnknown {
  // The observer is held with one reference; the same one may be added twice.
  virtual HRESULT STDMETHODCALLTYPE AddObserver(DWORD flags, IRecordDataObserver* observer) = 0;
  // Removes the first occurrence; E_FAIL when absent.
  virtual HRESULT STDMETHODCALLTYPE RemoveObserver(DWORD flags, IRecordDataObserver* observer) = 0;

 protected:
  ~IRecordDataObservers() = default;
};
OX_DECLARE_IID(IRecordDataObservers, "{24EA546F-F8C9-4281-AA87-94568E1FB83F}");
