#include "host/services/HostDocument.h"

#include <algorithm>
#include <new>

#include "host/services/HostString.h"

namespace host {

HostDocument* HostDocument::Create() { return new (std::nothrow) HostDocument; }

HostDocument::HostDocument()
    : recording_(Recording::Create()),
      store_(ObjectStore::Create()),
      sinks_(DataObservers::Create()),
      hooks_(MessageHooks::Create()) {}

HostDocument::~HostDocument() {
  printer_->Release();
  hooks_->Release();
  sinks_->Release();
  if (store_) store_->Release();
  if (recording_) recording_->Release();
}

HRESULT HostDocument::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<ITarvikDocument>()))
    *ppv = static_cast<ITarvikDocument*>(this);
  else if (IsEqualIID(riid, uuidof<IDocument>()))
    *ppv = static_cast<IDocument*>(this);
  else if (IsEqualIID(riid, uuidof<ITarvikSelection>()))
    *ppv = static_cast<ITarvikSelection*>(this);
  else if (IsEqualIID(riid, uuidof<ITarvikSelectionExtra>()))
    *ppv = static_cast<ITarvikSelectionExtra*>(this);
  else if (IsEqualIID(riid, uuidof<ITarvikChannelInfo>()))
    *ppv = static_cast<ITarvikChannelInfo*>(this);
  else if (IsEqualIID(riid, uuidof<ITarvikSampler>()))
    *ppv = static_cast<ITarvikSampler*>(this);
  else if (IsEqualIID(riid, uuidof<IParentDocumentService>()))
    *ppv = static_cast<IParentDocumentService*>(this);
  else if (IsEqualIID(riid, uuidof<IHostServices>()))
    *ppv = static_cast<IHostServices*>(this);
  else if (IsEqualIID(riid, uuidof<ITarvikDataObservers>()))
    return sinks_->QueryInterface(riid, ppv);
  else if (IsEqualIID(riid, uuidof<IMessageHookRegistry>()))
    return hooks_->QueryInterface(riid, ppv);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG HostDocument::AddRef() { return ULONG(++refs_); }

ULONG HostDocument::Release() {
  LONG n = --refs_;
  if (n == 0) delete this;
  return ULONG(n);
}

void HostDocument::SetSelection(RecordPosition start, RecordPosition end) {
  hasSelection_ = true;
  selStart_ = start;
  selEnd_ = end;
}

void HostDocument::SetChannelEnabled(int channel, bool enabled) {
  auto it = std::find(disabledChannels_.begin(), disabledChannels_.end(), channel);
  if (enabled && it != disabledChannels_.end()) disabledChannels_.erase(it);
  if (!enabled && it == disabledChannels_.end()) disabledChannels_.push_back(channel);
}

HRESULT HostDocument::GetSelection(ITarvikSelection** selection) {
  calls_.push_back("GetSelection");
  if (!selection) return E_POINTER;
  *selection = static_cast<ITarvikSelection*>(this);
  AddRef();
  return S_OK;
}

HRESULT HostDocument::GetRecording(ITarvikRecording** recording) {
  calls_.push_back("GetRecording");
  if (!recording) return E_POINTER;
  *recording = recording_;
  if (recording_) recording_->AddRef();
  return recording_ ? S_OK : E_OUTOFMEMORY;
}

HRESULT HostDocument::GetDisplayPreferences(IUnknown** preferences) {
  calls_.push_back("GetDisplayPreferences");
  if (!preferences) return E_POINTER;
  *preferences = store_;
  if (store_) store_->AddRef();
  return store_ ? S_OK : E_OUTOFMEMORY;
}

HRESULT HostDocument::GetSampler(ITarvikSampler** sampler) {
  calls_.push_back("GetSampler");
  if (!sampler) return E_POINTER;
  *sampler = static_cast<ITarvikSampler*>(this);
  AddRef();
  return S_OK;
}

HRESULT HostDocument::GetOtherInterface1(IUnknown** out) {
  calls_.push_back("GetOtherInterface1");
  if (!out) return E_POINTER;
  *out = nullptr;
  return S_FALSE;
}

HRESULT HostDocument::GetChannelInfo(ITarvikChannelInfo** info) {
  calls_.push_back("GetChannelInfo");
  if (!info) return E_POINTER;
  *info = static_cast<ITarvikChannelInfo*>(this);
  AddRef();
  return S_OK;
}

HRESULT HostDocument::GetOtherInterface2(int which, IUnknown** out) {
  calls_.push_back("GetOtherInterface2(" + std::to_string(which) + ")");
  if (!out) return E_POINTER;
  *out = nullptr;
  return S_FALSE;
}

HRESULT HostDocument::GetChannelCount(DWORD, int* count) {
  if (!count) return E_POINTER;
  *count = recording_ ? recording_->ChannelCount() : 0;
  return S_OK;
}

HRESULT HostDocument::SetRecordingTime(double seconds) {
  calls_.push_back("SetRecordingTime");
  recordingTime_ = seconds;
  return S_OK;
}

HRESULT HostDocument::QueryCloseView(IDocView*, VARIANT_BOOL* canClose) {
  calls_.push_back("QueryCloseView");
  if (!canClose) return E_POINTER;
  if (closeVote_ == VARIANT_FALSE) *canClose = VARIANT_FALSE;
  return S_OK;
}

HRESULT HostDocument::ViewClosed(IDocView*) {
  calls_.push_back("ViewClosed");
  return S_OK;
}

HRESULT HostDocument::ViewActivated(IDocView*) {
  calls_.push_back("ViewActivated");
  return S_OK;
}

HRESULT HostDocument::GetWindowHandle(HWND* window) {
  if (!window) return E_POINTER;
  *window = window_;
  return S_OK;
}

HRESULT HostDocument::GetHostServices(IHostServices** services) {
  if (!services) return E_POINTER;
  *services = static_cast<IHostServices*>(this);
  AddRef();
  return S_OK;
}

HRESULT HostDocument::UpdateAllViews(LPARAM) {
  calls_.push_back("UpdateAllViews");
  return S_OK;
}

HRESULT HostDocument::ShowHelp(IWYKString* help, IWYKString* topic) {
  std::string call = "ShowHelp";
  for (IWYKString* text : {help, topic}) {
    call += ' ';
    for (wchar_t c : StringText(text)) call += c < 128 ? char(c) : '?';
  }
  calls_.push_back(call);
  return S_OK;
}

HRESULT HostDocument::GetPrintService(IHostPrintService** service) {
  if (!service) return E_POINTER;
  *service = printer_;
  printer_->AddRef();
  return S_OK;
}

HRESULT HostDocument::GetSelection(RecordPosition* start, RecordPosition* end) {
  if (!start || !end) return E_POINTER;
  if (!hasSelection_) return S_FALSE;
  *start = selStart_;
  *end = selEnd_;
  return S_OK;
}

HRESULT HostDocument::HasSelection(SHORT* has) {
  if (!has) return E_POINTER;
  *has = hasSelection_ ? 1 : 0;
  return S_OK;
}

HRESULT HostDocument::OnSamplingStarts() { return S_OK; }

HRESULT HostDocument::IsChannelEnabled(DWORD, int channel, SHORT* enabled) {
  if (!enabled) return E_POINTER;
  if (!recording_ || channel < 0 || channel >= recording_->ChannelCount()) return E_INVALIDARG;
  *enabled = std::find(disabledChannels_.begin(), disabledChannels_.end(), channel) == disabledChannels_.end();
  return S_OK;
}

HRESULT HostDocument::GetState(DWORD, int* state) {
  if (!state) return E_POINTER;
  *state = samplerState_;
  return S_OK;
}

HRESULT HostDocument::IsSampling(int* sampling) {
  if (!sampling) return E_POINTER;
  *sampling = 0;
  return S_OK;
}

}  // namespace host
