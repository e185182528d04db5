// A host recording document reduced to what the channel checks ask: the channel
// count, a selection and the enabled state of each channel, over a real host
// recording. It notes every channel number the checks hand to it.
#pragma once

#include <set>
#include <vector>

#include "engine/ChannelChecks.h"
#include "host/services/ComPtr.h"
#include "host/services/Recording.h"

namespace checkstest {

// One object plays document, selection and channel information at once. A test adds channels to
// the recording, sets the public fields, and passes the result of Host() to the checks.
class ChecksHost final : public ITarvikDocument, public ITarvikSelection, public ITarvikChannelInfo {
 public:
  ChecksHost() : recording(host::ComPtr<host::Recording>::Adopt(host::Recording::Create())) {}

  Oxavent::ChannelHost Host() {
    // These are plain pointers into this object and its recording, so the object must outlive
    // their use.
    return Oxavent::ChannelHost{this, static_cast<IRecordData*>(recording.Get()), this, this};
  }

  // Refuses every interface, IUnknown included, so callers have to work with the pointers from
  // Host().
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    if (ppv) *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are fixed and Release never deletes; the object's lifetime is that of the C++
  // variable holding it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE GetSelection(ITarvikSelection**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRecording(ITarvikRecording**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDisplayPreferences(IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSampler(ITarvikSampler**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetOtherInterface1(IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetChannelInfo(ITarvikChannelInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetOtherInterface2(int, IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetChannelCount(DWORD, int* count) override {
    *count = recording->ChannelCount();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE SetRecordingTime(double) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetChannelColour(int, COLORREF*) override { return E_NOTIMPL; }

  // Hands out the stored positions whatever hasSelection says.
  HRESULT STDMETHODCALLTYPE GetSelection(RecordPosition* start, RecordPosition* end) override {
    *start = selStart;
    *end = selEnd;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE HasSelection(SHORT* has) override {
    *has = hasSelection ? 1 : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnSamplingStarts() override { return S_OK; }

  HRESULT STDMETHODCALLTYPE IsChannelEnabled(DWORD, int channel, SHORT* enabled) override {
    // Noted before the range check, so invalid numbers are recorded too. With four channels,
    // asking about 4 is logged and then fails with E_INVALIDARG.
    asked.push_back(channel);
    *enabled = 0;
    if (channel < 0 || channel >= recording->ChannelCount()) return E_INVALIDARG;
    *enabled = disabled.count(channel) ? 0 : 1;
    return S_OK;
  }

  host::ComPtr<host::Recording> recording;
  // Channels not listed here count as enabled, so an empty set enables every existing channel.
  std::set<int> disabled;
  // Keeps call order and repeats.
  std::vector<int> asked;  // channels IsChannelEnabled was asked about
  bool hasSelection = false;
  RecordPosition selStart{0, 0};
  RecordPosition selEnd{0, 0};
};

}  // namespace checkstest
