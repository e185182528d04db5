// Online data sinks: what the host drives while it samples, and where sinks
// are registered.
#pragma once

#include "platform/host/IWYKString.h"

// The record handed to StartSampling (copied per sink).
struct SamplingStartRecord {
  BYTE bytes[16];
};

// Per sampling run the host calls CheckStart, BeforeStartSampling,
// StartSampling, NewData for every block as often as it likes, StopSampling
// and AfterStopSampling.
struct IOnlineDataSinkBase : IUnknown {
  // May sampling start? VARIANT_FALSE in *answer refuses; *refusal may then
  // receive the text the host shows (one reference).
  virtual HRESULT STDMETHODCALLTYPE CheckStart(IWYKString** refusal, VARIANT_BOOL* answer) = 0;
  virtual HRESULT STDMETHODCALLTYPE BeforeStartSampling(ULONG value) = 0;
  virtual HRESULT STDMETHODCALLTYPE StartSampling(ULONG value, void* context, double time, SamplingStartRecord record,
                                                  void* extra, int count, SHORT option) = 0;
  virtual HRESULT STDMETHODCALLTYPE NewData(int sampleCount) = 0;
  // *flags (may be null) receives the sink's stop flags.
  virtual HRESULT STDMETHODCALLTYPE StopSampling(ULONG value, int* flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE AfterStopSampling(SHORT value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SamplingNotice(ULONG value, void* data) = 0;
  virtual HRESULT STDMETHODCALLTYPE SinkReserved1() = 0;
  virtual HRESULT STDMETHODCALLTYPE SinkReserved2() = 0;

 protected:
  ~IOnlineDataSinkBase() = default;
};

struct IOnlineDataSink : IOnlineDataSinkBase {
  virtual HRESULT STDMETHODCALLTYPE SetSinkContext(void* context) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSinkFlags(int* flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSinkLevel(ULONG a, ULONG b, ULONG c, int* level) = 0;

 protected:
  ~IOnlineDataSink() = default;
};
OX_DECLARE_IID(IOnlineDataSink, "{C4AEA2A0-0F3D-11D4-80F2-00A0C9E26433}");

// On a host document: the sinks it drives while it samples.
struct ITarvikDataObservers : IUnknown {
  // One reference is held; the same sink may be added twice.
  virtual HRESULT STDMETHODCALLTYPE AddSink(IOnlineDataSink* sink) = 0;
  // Removes the first occurrence; E_FAIL when absent.
  virtual HRESULT STDMETHODCALLTYPE RemoveSink(IOnlineDataSink* sink) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSinkCount(int* count) = 0;
  // *sink receives the sink at index with one reference.
  virtual HRESULT STDMETHODCALLTYPE GetSink(int index, IOnlineDataSink** sink) = 0;

 protected:
  ~ITarvikDataObservers() = default;
};
OX_DECLARE_IID(ITarvikDataObservers, "{91BC9AF0-D20B-11D3-80E8-00A0C9E26433}");
