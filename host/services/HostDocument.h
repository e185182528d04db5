// A minimal host recording document: the recording, its selection, channel
// information with unit conversions, the sampler and the object store, handed
// out through ITarvikDocument; views ask it (IDocument) whether they may
// close. It records which of its operations were called, in order.
//
// Recording: SetRecordingTime starts a run that records a new last block from
// the live source on the virtual clock (see SamplingDriver); StopSampling, or
// the end of the source, stops it. The sampler (ITarvikSampler, also an
// ISubject) raises its sampling event at the start and the stop of a run.
//
// As a host's document it also answers ICustomDocument2, whose GetName gives
// the name it was opened under (SetName; none by default).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/services/DataObservers.h"
#include "host/services/DataPad.h"
#include "host/services/HostSubject.h"
#include "host/services/MessageHooks.h"
#include "host/services/ObjectStore.h"
#include "host/services/PrintService.h"
#include "host/services/Recording.h"
#include "host/services/SamplingDriver.h"
#include "platform/host/ITarvikDocument.h"
#include "platform/host/NUXDocuments.h"

namespace host {

class HostDocument final : public ITarvikDocument,
                           public IDocument,
                           public ITarvikSelection,
                           public ITarvikSelectionExtra,
                           public ITarvikChannelInfo,
                           public ITarvikSampler,
                           public IParentDocumentService,
                           public IHostServices,
                           public IHostDocumentObject {
 public:
  // A new document over a new empty recording, with count 1.
  static HostDocument* Create();

  Recording& GetRecordingObject() { return *recording_; }
  ObjectStore& GetStore() { return *store_; }
  // The ITarvikDocument and IDocument operations called so far, by name.
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // What QueryCloseView leaves in canClose (VARIANT_TRUE unless told otherwise).
  void SetCloseVote(VARIANT_BOOL vote) { closeVote_ = vote; }
  void SetSelection(RecordPosition start, RecordPosition end);
  // For tests: GetSelection answers hr and writes nothing (S_OK: as set).
  void SetSelectionFailure(HRESULT hr) { selectionFailure_ = hr; }
  void ClearSelection() { hasSelection_ = false; }
  void SetChannelEnabled(int channel, bool enabled);
  void SetSamplerState(int state) { samplerState_ = state; }
  LONG References() const { return refs_; }
  // The online data sinks (ITarvikDataObservers) and the message hooks
  // (IMessageHookRegistry) the document answers.
  DataObservers& Sinks() { return *sinks_; }
  MessageHooks& Hooks() { return *hooks_; }
  // The last SetRecordingTime (0 before any).
  double RecordingTime() const { return recordingTime_; }
  // The document's window, given out by GetWindowHandle (not owned).
  void SetWindow(HWND window) { window_ = window; }
  // The document's data pad (GetDocumentService hands it out while offered).
  DataPad& Pad() { return *pad_; }
  void SetDataPadOffered(bool offered) { padOffered_ = offered; }
  // The print service GetPrintService hands out.
  PrintService& Printer() { return *printer_; }
  // What GetMessageOwner hands out (borrowed: the caller keeps it alive while
  // it is set; null for none).
  void SetMessageOwner(IUnknown* owner) { messageOwner_ = owner; }
  // The colour of a channel; channels without one of their own take the host's
  // channel palette by index.
  void SetChannelColour(int channel, COLORREF colour);
  // The document's name, as GetName answers it (empty: none).
  void SetName(std::wstring name) { name_.text = std::move(name); }
  // The host's default colour of channel n.
  static COLORREF DefaultChannelColour(int channel);

  // What the next run records: samples at `interval` seconds, `chunk` per
  // channel at a time, the value of each from `signal`, until `length`
  // samples (0: until stopped).
  struct LiveSource {
    double interval = 0.01;
    int chunk = 10;
    int length = 0;
    std::function<float(int channel, int position)> signal;
  };
  void SetLiveSource(LiveSource source);
  // The run in progress or the last one; null before the first.
  SamplingDriver* Driver() { return driver_.get(); }
  // The sampler's subject (observers of the sampling event attach to it).
  HostSubject& SamplerSubject() { return *samplerSubject_; }
  // The conversions set on channels so far, in order (the channel and the
  // conversion's object).
  const std::vector<std::pair<int, IUnitConversion*>>& ConversionsSet() const { return conversionsSet_; }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // ITarvikDocument
  HRESULT STDMETHODCALLTYPE GetSelection(ITarvikSelection** selection) override;
  HRESULT STDMETHODCALLTYPE GetRecording(ITarvikRecording** recording) override;
  HRESULT STDMETHODCALLTYPE GetDisplayPreferences(IUnknown** preferences) override;
  HRESULT STDMETHODCALLTYPE GetSampler(ITarvikSampler** sampler) override;
  // No further interfaces: null and S_FALSE.
  HRESULT STDMETHODCALLTYPE GetOtherInterface1(IUnknown** out) override;
  HRESULT STDMETHODCALLTYPE GetChannelInfo(ITarvikChannelInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetOtherInterface2(int which, IUnknown** out) override;
  HRESULT STDMETHODCALLTYPE GetChannelCount(DWORD flags, int* count) override;
  // Starts a run from the live source (seconds > 0 also limits it); E_FAIL
  // when a sink refuses or a run is going.
  HRESULT STDMETHODCALLTYPE SetRecordingTime(double seconds) override;
  HRESULT STDMETHODCALLTYPE StopSampling() override;
  // At a record index of the recording; E_INVALIDARG for a bad index, channel or text.
  HRESULT STDMETHODCALLTYPE AddComment(int channel, const RecordIndex* at, IWYKString* text, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE GetChannelColour(int channel, COLORREF* colour) override;

  // IDocument
  HRESULT STDMETHODCALLTYPE QueryCloseView(IDocView* view, VARIANT_BOOL* canClose) override;
  HRESULT STDMETHODCALLTYPE ViewClosed(IDocView* view) override;
  HRESULT STDMETHODCALLTYPE ViewActivated(IDocView* view) override;
  HRESULT STDMETHODCALLTYPE GetWindowHandle(HWND* window) override;
  // The document itself.
  HRESULT STDMETHODCALLTYPE GetHostServices(IHostServices** services) override;
  HRESULT STDMETHODCALLTYPE GetMessageOwner(IUnknown** owner) override;
  // Recorded as "UpdateAllViews".
  HRESULT STDMETHODCALLTYPE UpdateAllViews(LPARAM hint) override;

  // IHostServices: recorded as "ShowHelp BOOK TOPIC".
  HRESULT STDMETHODCALLTYPE ShowHelp(IWYKString* help, IWYKString* topic) override;
  // The document's own print service.
  HRESULT STDMETHODCALLTYPE GetPrintService(IHostPrintService** service) override;

  // IHostDocumentObject: the data pad for its service id (the data pad
  // family's class number << 16).
  HRESULT STDMETHODCALLTYPE GetDocumentService(DWORD serviceId, DWORD version, IUnknown** service) override;

  // ITarvikSelection
  HRESULT STDMETHODCALLTYPE GetSelection(RecordPosition* start, RecordPosition* end) override;
  HRESULT STDMETHODCALLTYPE HasSelection(SHORT* has) override;
  HRESULT STDMETHODCALLTYPE OnSamplingStarts() override;

  // ITarvikChannelInfo
  HRESULT STDMETHODCALLTYPE IsChannelEnabled(DWORD flags, int channel, SHORT* enabled) override;
  HRESULT STDMETHODCALLTYPE GetUnitConversion(DWORD flags, int channel, IUnitConversion** conversion) override;
  // Takes linear conversions only; the channel then reads through it.
  HRESULT STDMETHODCALLTYPE SetUnitConversion(DWORD flags, int channel, IUnitConversion* conversion) override;

  // ITarvikSampler
  HRESULT STDMETHODCALLTYPE GetState(DWORD reserved, int* state) override;
  HRESULT STDMETHODCALLTYPE IsSampling(int* sampling) override;

 private:
  // The document as ICustomDocument2: its name, nothing more. Counts and
  // other interfaces are the document's.
  struct Named final : ICustomDocument2 {
    explicit Named(HostDocument& owner) : owner(owner) {}
    HostDocument& owner;
    std::wstring text;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return owner.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return owner.Release(); }
    // A BSTR already in the slot is freed first; no name is a null BSTR.
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetBoolProperty(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Detach() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved4() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFlags(DWORD* flags) override;
    HRESULT STDMETHODCALLTYPE GetParentService(IParentDocumentService** service) override;
    HRESULT STDMETHODCALLTYPE Reserved7(DWORD*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetTitle(IWYKString*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTitle(IWYKString** title) override;
    HRESULT STDMETHODCALLTYPE GetIntProperty(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetIntProperty(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved12() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved13() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved14() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved15() override { return E_NOTIMPL; }
  };

  HRESULT selectionFailure_ = S_OK;
  HostDocument();
  ~HostDocument();
  void OnSamplingState(bool sampling);

  std::atomic<LONG> refs_{1};
  Recording* recording_;  // one reference
  ObjectStore* store_;    // one reference
  DataObservers* sinks_;  // one reference
  MessageHooks* hooks_;   // one reference
  PrintService* printer_ = PrintService::Create();  // one reference
  DataPad* pad_ = DataPad::Create();                 // one reference
  bool padOffered_ = true;
  double recordingTime_ = 0;
  HWND window_ = nullptr;
  std::vector<std::string> calls_;
  VARIANT_BOOL closeVote_ = VARIANT_TRUE;
  bool hasSelection_ = false;
  RecordPosition selStart_{0, 0};
  RecordPosition selEnd_{0, 0};
  std::vector<int> disabledChannels_;
  std::vector<std::pair<int, COLORREF>> channelColours_;
  IUnknown* messageOwner_ = nullptr;  // borrowed
  int samplerState_ = 1;
  LiveSource source_;
  HostSubject* samplerSubject_ = HostSubject::Create();  // one reference
  std::unique_ptr<SamplingDriver> driver_;
  Named name_{*this};
  std::vector<IUnitConversion*> conversions_;  // by channel, one reference each (may be null)
  std::vector<std::pair<int, IUnitConversion*>> conversionsSet_;  // one reference each
};

}  // namespace host
