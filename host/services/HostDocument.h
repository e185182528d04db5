// A minimal host recording document: the recording, its selection, channel
// information, the sampler and the object store, handed out through
// ITarvikDocument; views ask it (IDocument) whether they may close. It records
// which of its operations were called, in order.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "host/services/DataObservers.h"
#include "host/services/MessageHooks.h"
#include "host/services/ObjectStore.h"
#include "host/services/PrintService.h"
#include "host/services/Recording.h"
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
                           public IHostServices {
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
  // The print service GetPrintService hands out.
  PrintService& Printer() { return *printer_; }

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
  HRESULT STDMETHODCALLTYPE SetRecordingTime(double seconds) override;

  // IDocument
  HRESULT STDMETHODCALLTYPE QueryCloseView(IDocView* view, VARIANT_BOOL* canClose) override;
  HRESULT STDMETHODCALLTYPE ViewClosed(IDocView* view) override;
  HRESULT STDMETHODCALLTYPE ViewActivated(IDocView* view) override;
  HRESULT STDMETHODCALLTYPE GetWindowHandle(HWND* window) override;
  // The document itself.
  HRESULT STDMETHODCALLTYPE GetHostServices(IHostServices** services) override;
  // Recorded as "UpdateAllViews".
  HRESULT STDMETHODCALLTYPE UpdateAllViews(LPARAM hint) override;

  // IHostServices: recorded as "ShowHelp BOOK TOPIC".
  HRESULT STDMETHODCALLTYPE ShowHelp(IWYKString* help, IWYKString* topic) override;
  // The document's own print service.
  HRESULT STDMETHODCALLTYPE GetPrintService(IHostPrintService** service) override;

  // ITarvikSelection
  HRESULT STDMETHODCALLTYPE GetSelection(RecordPosition* start, RecordPosition* end) override;
  HRESULT STDMETHODCALLTYPE HasSelection(SHORT* has) override;
  HRESULT STDMETHODCALLTYPE OnSamplingStarts() override;

  // ITarvikChannelInfo
  HRESULT STDMETHODCALLTYPE IsChannelEnabled(DWORD flags, int channel, SHORT* enabled) override;

  // ITarvikSampler
  HRESULT STDMETHODCALLTYPE GetState(DWORD reserved, int* state) override;
  HRESULT STDMETHODCALLTYPE IsSampling(int* sampling) override;

 private:
  HostDocument();
  ~HostDocument();

  std::atomic<LONG> refs_{1};
  Recording* recording_;  // one reference
  ObjectStore* store_;    // one reference
  DataObservers* sinks_;  // one reference
  MessageHooks* hooks_;   // one reference
  PrintService* printer_ = PrintService::Create();  // one reference
  double recordingTime_ = 0;
  HWND window_ = nullptr;
  std::vector<std::string> calls_;
  VARIANT_BOOL closeVote_ = VARIANT_TRUE;
  bool hasSelection_ = false;
  RecordPosition selStart_{0, 0};
  RecordPosition selEnd_{0, 0};
  std::vector<int> disabledChannels_;
  int samplerState_ = 1;
};

}  // namespace host
