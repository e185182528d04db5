// The host recording document and the services it hands out: the recording,
// the selection, channel information and the persisted-object store.
#pragma once

#include "platform/host/IPersistObject.h"
#include "platform/host/IRecordData.h"
#include "platform/host/ITarvikSampler.h"

struct IMessage;

// Block argument meaning the block being recorded.
inline constexpr int kRecordingBlock = -2;

// Answers IRecordData through QueryInterface.
struct ITarvikRecording : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetCurrentBlock(int* block) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetChannelSampleInterval(DWORD flags, int block, int channel, double* seconds) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetChannelTitle(DWORD flags, int channel, DWORD titleFlags,
                                                    IWYKString** title) = 0;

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
  // The length of the next recording, in seconds.
  virtual HRESULT STDMETHODCALLTYPE SetRecordingTime(double seconds) = 0;
  // The colour the host draws the channel in; E_INVALIDARG for no such channel.
  virtual HRESULT STDMETHODCALLTYPE GetChannelColour(int channel, COLORREF* colour) = 0;

 protected:
  ~ITarvikDocument() = default;
};
OX_DECLARE_IID(ITarvikDocument, "{864B2DE1-3F7F-11D1-9981-00C0DF492697}");
