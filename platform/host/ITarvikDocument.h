// The host recording document and the services it hands out: the recording,
// the selection, channel information and the persisted-object store.
#pragma once

#include "platform/host/IPersistObject.h"
#include "platform/host/IRecordData.h"
#include "platform/host/ITarvikSampler.h"
#include "platform/host/IUnitConversion.h"

struct IMessage;

// Block argument meaning the block being recorded.
inline constexpr int kRecordingBlock = -2;

// A place in the whole recording (8 bytes): the host's own numbering of
// samples over every block, made by ITarvikRecording::LocatePosition.
struct RecordIndex {
  int sample;
  int reserved;
};

// Flags of the channel reads of the recording-control operations.
inline constexpr DWORD kChannelReadFlags = 0x80000000;

// Answers IRecordData through QueryInterface.
struct ITarvikRecording : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetCurrentBlock(int* block) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetChannelSampleInterval(DWORD flags, int block, int channel, double* seconds) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetChannelTitle(DWORD flags, int channel, DWORD titleFlags,
                                                    IWYKString** title) = 0;

  // Recording control. A host that offers none answers E_NOTIMPL.
  // The sample interval of a block; kRecordingBlock: the block being recorded,
  // or, before a run, the interval of the run about to start.
  virtual HRESULT STDMETHODCALLTYPE GetSampleIntervalOfBlock(int /*block*/, double* seconds) {
    if (seconds) *seconds = 0;
    return E_NOTIMPL;
  }
  virtual HRESULT STDMETHODCALLTYPE GetBlockCount(DWORD /*flags*/, int* count) {
    if (count) *count = 0;
    return E_NOTIMPL;
  }
  // Samples of the block's longest channel.
  virtual HRESULT STDMETHODCALLTYPE GetBlockLength(int /*block*/, LONGLONG* length) {
    if (length) *length = 0;
    return E_NOTIMPL;
  }
  // Samples of the channel in the last block when that block is blockLength long.
  virtual HRESULT STDMETHODCALLTYPE GetChannelSampleCount(DWORD /*flags*/, LONGLONG /*blockLength*/, int /*channel*/,
                                                          int* count) {
    if (count) *count = 0;
    return E_NOTIMPL;
  }
  // The record index of a channel position {offset, block}.
  virtual HRESULT STDMETHODCALLTYPE LocatePosition(const RecordPosition* /*at*/, RecordIndex* /*index*/) {
    return E_NOTIMPL;
  }
  // The time of day of a record index, in seconds since midnight.
  virtual HRESULT STDMETHODCALLTYPE GetTimeOfDay(const RecordIndex* /*index*/, double* seconds) {
    if (seconds) *seconds = 0;
    return E_NOTIMPL;
  }
  // The first word of the record index where the block holding the sample
  // (a RecordIndex's first word) began.
  virtual HRESULT STDMETHODCALLTYPE TranslatePosition(int /*sample*/, int* /*translated*/) { return E_NOTIMPL; }
  // The channel's samples in [start, end), in the units the key names (a null
  // key: the units the host shows). One reference for the caller.
  virtual HRESULT STDMETHODCALLTYPE CreateChannelEnumerator(DWORD /*flags*/, const RecordIndex* /*start*/,
                                                            const RecordIndex* /*end*/, int /*channel*/,
                                                            const UnitsKey* /*key*/,
                                                            IEnumFloatEx** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }

 protected:
  ~ITarvikRecording() = default;
};
OX_DECLARE_IID(ITarvikRecording, "{B16114D1-B5AC-4890-AE79-03AA30247DCC}");

struct ITarvikSelection : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetSelection(RecordPosition* start, RecordPosition* end) = 0;
  // *has: non-zero with a selection.
  virtual HRESULT STDMETHODCALLTYPE HasSelection(SHORT* has) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnSamplingStarts() = 0;

 protected:
  ~ITarvikSelection() = default;
};
OX_DECLARE_IID(ITarvikSelection, "{D9D1CBED-3C3A-4288-A999-5D92C3FE66E2}");

// A further interface of the selection, opaque to extensions.
struct ITarvikSelectionExtra : IUnknown {
 protected:
  ~ITarvikSelectionExtra() = default;
};
OX_DECLARE_IID(ITarvikSelectionExtra, "{30720619-2F9C-4A61-AB1F-EBE679C9321F}");

struct ITarvikChannelInfo : IUnknown {
  // *enabled: 0 when the channel is not enabled.
  virtual HRESULT STDMETHODCALLTYPE IsChannelEnabled(DWORD flags, int channel, SHORT* enabled) = 0;
  // The channel's current unit conversion (one reference; without one set,
  // the identity from its input units). A host without conversions answers E_NOTIMPL.
  virtual HRESULT STDMETHODCALLTYPE GetUnitConversion(DWORD /*flags*/, int /*channel*/, IUnitConversion** conversion) {
    if (conversion) *conversion = nullptr;
    return E_NOTIMPL;
  }
  // The host holds the conversion with a reference.
  virtual HRESULT STDMETHODCALLTYPE SetUnitConversion(DWORD /*flags*/, int /*channel*/, IUnitConversion* /*conversion*/) {
    return E_NOTIMPL;
  }

 protected:
  ~ITarvikChannelInfo() = default;
};
OX_DECLARE_IID(ITarvikChannelInfo, "{4D4D9DF0-F9AF-4634-ABB0-FE59EC76714F}");

// The objects stored with a host document. The key is a message object made
// for a persisted-object class id.
struct ITarvikObjectStore : IUnknown {
  // Borrowed key; the store holds the object with one reference.
  virtual HRESULT STDMETHODCALLTYPE PutObject(IMessage* key, IPersistObject* object) = 0;
  // *object receives the stored object with one reference, or null.
  virtual HRESULT STDMETHODCALLTYPE FindObject(IMessage* key, IPersistObject** object) = 0;

 protected:
  ~ITarvikObjectStore() = default;
};
OX_DECLARE_IID(ITarvikObjectStore, "{8C9C3423-CD9C-11D1-B2EA-00600894D72A}");

// Every out-interface comes with one reference for the caller. It also answers
// IMessageHookRegistry; the parent host document answers ITarvikDataObservers.
struct ITarvikDocument : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetSelection(ITarvikSelection** selection) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRecording(ITarvikRecording** recording) = 0;
  // The display-preference store; it also answers ITarvikObjectStore.
  virtual HRESULT STDMETHODCALLTYPE GetDisplayPreferences(IUnknown** preferences) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSampler(ITarvikSampler** sampler) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetOtherInterface1(IUnknown** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetChannelInfo(ITarvikChannelInfo** info) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetOtherInterface2(int which, IUnknown** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetChannelCount(DWORD flags, int* count) = 0;
  // The length of the next recording, in seconds; 0 starts recording a new
  // block now, until it is stopped.
  virtual HRESULT STDMETHODCALLTYPE SetRecordingTime(double seconds) = 0;
  // Asks the host to stop recording. A host without recording control answers E_NOTIMPL.
  virtual HRESULT STDMETHODCALLTYPE StopSampling() { return E_NOTIMPL; }
  // Writes a comment into the recording at the index, on the channel (-1: on
  // every channel). The text is borrowed.
  virtual HRESULT STDMETHODCALLTYPE AddComment(int /*channel*/, const RecordIndex* /*at*/, IWYKString* /*text*/,
                                               DWORD /*flags*/) {
    return E_NOTIMPL;
  }
  // The colour the host draws the channel in; E_INVALIDARG for no such channel.
  virtual HRESULT STDMETHODCALLTYPE GetChannelColour(int channel, COLORREF* colour) = 0;

 protected:
  ~ITarvikDocument() = default;
};
OX_DECLARE_IID(ITarvikDocument, "{864B2DE1-3F7F-11D1-9981-00C0DF492697}");
