/*
 * Answers the module's calls as its host document: one object serves the document, selection,
 * channel, sampler and host service interfaces, and separate objects it owns hold the recording,
 * store, sinks, hooks, printer and data pad. Many interface methods note their name in calls_
 * before they check their arguments, so refused calls are listed too. Live data starts with
 * SetLiveSource and SetRecordingTime, which builds a SamplingDriver over the recording and the
 * sinks. The driver reports its state through OnSamplingState, which raises an event on
 * samplerSubject_.
 */
#include "host/services/HostDocument.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <new>

#include "host/services/HostString.h"
#include "host/services/UnitConversion.h"
#include "platform/host/NUXFramework.h"
#include "platform/win32/com.h"
#include "platform/win32/oleauto.h"

namespace host {

namespace {

// The sampler's sampling event: class number of its family << 16 | 0, from the
// framework's id registry (0 while the framework is not loaded).
constexpr GUID kSamplingEventFamily = win32::GuidFromString("{4EC14960-9464-11D2-B7E7-008048C36FE8}");

// The data pad's service: class number of its family << 16.
constexpr GUID kDataPadFamily = win32::GuidFromString("{F27F875B-433B-4938-874D-D5142ED9D97B}");

// Gives 0 both when the framework cannot be reached and when it has no number for the family, so
// callers need to test only for 0.
DWORD ClassNumberOf(const GUID& family) {
  INUXIdRegistry* ids = nullptr;
  if (FAILED(CoGetClassObject(CLSID_NUXFrameWork, CLSCTX_ALL, nullptr, uuidof<INUXIdRegistry>(),
                              reinterpret_cast<void**>(&ids))) ||
      !ids)
    return 0;
  WORD number = 0;
  const HRESULT hr = ids->GetClassNumber(&family, &number);
  ids->Release();
  return SUCCEEDED(hr) ? number : 0;
}

DWORD SamplingEventId() {
  INUXIdRegistry* ids = nullptr;
  if (FAILED(CoGetClassObject(CLSID_NUXFrameWork, CLSCTX_ALL, nullptr, uuidof<INUXIdRegistry>(),
                              reinterpret_cast<void**>(&ids))) ||
      !ids)
    return 0;
  WORD number = 0;
  const HRESULT hr = ids->GetClassNumber(&kSamplingEventFamily, &number);
  ids->Release();
  // The class number fills the high word: 0x0012 becomes 0x00120000. A number of 0 gives 0, which
  // OnSamplingState takes as no event.
  return SUCCEEDED(hr) && number ? DWORD(number) << 16 : 0;
}

}  // namespace

HRESULT HostDocument::GetDocumentService(DWORD serviceId, DWORD, IUnknown** service) {
  if (!service) return E_POINTER;
  *service = nullptr;
  const DWORD number = ClassNumberOf(kDataPadFamily);
  // The test for a zero number matters: without it a service id of 0 would match while the
  // framework is not loaded.
  if (!padOffered_ || !number || serviceId != number << 16) return E_NOINTERFACE;
  return pad_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(service));
}

// Null when there is no memory for the object, instead of an exception.
HostDocument* HostDocument::Create() { return new (std::nothrow) HostDocument; }

HostDocument::HostDocument()
    : recording_(Recording::Create()),
      store_(ObjectStore::Create()),
      sinks_(DataObservers::Create()),
      hooks_(MessageHooks::Create()) {}

HostDocument::~HostDocument() {
  // The driver goes first, since it was built on the recording and the sinks and its observer
  // points back at this document.
  driver_.reset();
  for (IUnitConversion* c : conversions_)
    if (c) c->Release();
  // conversionsSet_ holds references of its own, apart from those in conversions_, so both lists
  // are released in full.
  for (auto& [channel, c] : conversionsSet_) c->Release();
  samplerSubject_->Release();
  printer_->Release();
  pad_->Release();
  hooks_->Release();
  sinks_->Release();
  if (store_) store_->Release();
  if (recording_) recording_->Release();
}

HRESULT HostDocument::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // The interfaces this class implements share the document's count and fall through to the AddRef
  // at the end. The sampler subject, the sinks and the hooks are objects with counts of their own,
  // so those branches return directly; falling through would add a document reference that nobody
  // releases.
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
  else if (IsEqualIID(riid, uuidof<ISubject>()))
    return samplerSubject_->QueryInterface(riid, ppv);
  else if (IsEqualIID(riid, uuidof<IParentDocumentService>()))
    *ppv = static_cast<IParentDocumentService*>(this);
  else if (IsEqualIID(riid, uuidof<ICustomDocument>()) || IsEqualIID(riid, uuidof<ICustomDocument2>()))
    *ppv = static_cast<ICustomDocument2*>(&name_);
  else if (IsEqualIID(riid, uuidof<IHostServices>()))
    *ppv = static_cast<IHostServices*>(this);
  else if (IsEqualIID(riid, uuidof<IHostDocumentObject>()))
    *ppv = static_cast<IHostDocumentObject*>(this);
  else if (IsEqualIID(riid, uuidof<ITarvikDataObservers>()))
    return sinks_->QueryInterface(riid, ppv);
  else if (IsEqualIID(riid, uuidof<IMessageHookRegistry>()))
    return hooks_->QueryInterface(riid, ppv);
  else
    return E_NOINTERFACE;
  // This also covers name_, which is a member of the document: a caller holding its interface must
  // keep the whole document alive.
  AddRef();
  return S_OK;
}

// Passing queries back to the owner lets a caller get from the name interface to every other
// interface of the document.
HRESULT HostDocument::Named::QueryInterface(REFIID riid, void** ppv) { return owner.QueryInterface(riid, ppv); }

HRESULT HostDocument::Named::GetName(BSTR* name) {
  if (!name) return E_POINTER;
  // The slot is read as well as written: the old string is freed first, so the caller must pass
  // null or a valid BSTR in it.
  SysFreeString(*name);
  *name = text.empty() ? nullptr : SysAllocStringLen(text.data(), UINT(text.size()));
  // A null string is a success when the name is empty and means lack of memory otherwise.
  return text.empty() || *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT HostDocument::Named::GetFlags(DWORD* flags) {
  if (!flags) return E_POINTER;
  *flags = 0;
  return S_OK;
}

HRESULT HostDocument::Named::GetParentService(IParentDocumentService** service) {
  if (!service) return E_POINTER;
  *service = nullptr;
  // Null with S_FALSE says that there is no parent, which FAILED does not treat as an error.
  return S_FALSE;
}

HRESULT HostDocument::Named::GetTitle(IWYKString** title) {
  if (!title) return E_POINTER;
  *title = nullptr;
  return E_NOTIMPL;
}

ULONG HostDocument::AddRef() { return ULONG(++refs_); }

ULONG HostDocument::Release() {
  // The count is copied before the delete, because the member may not be read afterwards.
  LONG n = --refs_;
  if (n == 0) delete this;
  return ULONG(n);
}

void HostDocument::SetSelection(RecordPosition start, RecordPosition end) {
  hasSelection_ = true;
  selStart_ = start;
  selEnd_ = end;
}

// Only disabled channels are listed, so a channel never mentioned counts as enabled. Both tests
// look at the present state first, which keeps a channel from being listed twice.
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
  // The object store stands in for the preferences; the caller gets its own reference to the same
  // store each time.
  if (!preferences) return E_POINTER;
  *preferences = static_cast<ITarvikObjectStore*>(store_);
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
  // Callers get a null pointer with a success code, so they must test the pointer and not only the
  // result.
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

// Replaces an existing entry or appends one, so a channel has at most one colour of its own.
void HostDocument::SetChannelColour(int channel, COLORREF colour) {
  for (auto& [c, value] : channelColours_)
    if (c == channel) {
      value = colour;
      return;
    }
  channelColours_.emplace_back(channel, colour);
}

COLORREF HostDocument::DefaultChannelColour(int channel) {
  // Dark blue, dark red, dark green, purple, brown, teal, black, olive.
  static const COLORREF palette[] = {0x00A00000, 0x000000C0, 0x00008000, 0x00800080,
                                     0x00004080, 0x00808000, 0x00000000, 0x00008080};
  // Colours repeat after eight channels: channel 9 gives 9 % 8 = 1, dark red. A COLORREF holds red
  // in its lowest byte, so 0x000000C0 is red and 0x00A00000 blue.
  return palette[std::size_t(channel) % (sizeof palette / sizeof palette[0])];
}

HRESULT HostDocument::GetChannelColour(int channel, COLORREF* colour) {
  if (!colour) return E_POINTER;
  if (channel < 0 || !recording_ || channel >= recording_->ChannelCount()) return E_INVALIDARG;
  *colour = DefaultChannelColour(channel);
  // A colour set through SetChannelColour overrides the palette's.
  for (const auto& [c, value] : channelColours_)
    if (c == channel) *colour = value;
  return S_OK;
}

HRESULT HostDocument::SetRecordingTime(double seconds) {
  calls_.push_back("SetRecordingTime");
  // Noted before the checks, so a refused time is remembered as well.
  recordingTime_ = seconds;
  if (!recording_ || !std::isfinite(seconds) || seconds < 0) return E_INVALIDARG;
  // A run in progress is never replaced; it has to end or be stopped before another can be
  // started.
  if (driver_ && driver_->IsSampling()) return E_FAIL;
  // Each run gets a new driver, set up completely from source_ before Start.
  driver_ = std::make_unique<SamplingDriver>(recording_, sinks_);
  driver_->SetSampleInterval(source_.interval);
  driver_->SetChunkSize(source_.chunk);
  driver_->SetSignal(source_.signal);
  // The run length counts samples, and 0 here means that the source sets no limit. A time of 0
  // seconds adds no limit either.
  int length = source_.length;
  if (seconds > 0) {
    // Rounds up so the run covers the whole time: 2.25 s at an interval of 0.5 s is 4.5, so 5
    // samples. A source length of 3 stays 3, while 0 or 8 becomes 5.
    const double wanted = std::ceil(seconds / source_.interval);
    // The INT_MAX test comes before the conversion to int, which would be undefined for a larger
    // value; such a time leaves the source's length as it is.
    if (wanted < double(INT_MAX) && (length == 0 || int(wanted) < length)) length = int(wanted);
  }
  driver_->SetRunLength(length);
  // The lambda holds a bare pointer to this document, which is valid because the document owns the
  // driver and destroys it first.
  driver_->SetStateObserver([this](bool sampling) { OnSamplingState(sampling); });
  return driver_->Start() ? S_OK : E_FAIL;
}

HRESULT HostDocument::StopSampling() {
  calls_.push_back("StopSampling");
  // The driver is kept after stopping, and a call without any run succeeds too.
  if (driver_) driver_->Stop();
  return S_OK;
}

void HostDocument::SetLiveSource(LiveSource source) {
  // Written as !(x > 0) so that NaN is caught along with zero and negative values; isfinite then
  // catches infinity. SetRecordingTime divides by the interval and relies on this.
  if (!(source.interval > 0) || !std::isfinite(source.interval)) source.interval = 0.01;
  if (source.chunk < 1) source.chunk = 1;
  if (source.length < 0) source.length = 0;
  source_ = std::move(source);
  // The recording learns the interval now, ahead of the run; the driver gets the new source only
  // at the next SetRecordingTime.
  if (recording_) recording_->SetNextRunInterval(source_.interval);
}

void HostDocument::OnSamplingState(bool sampling) {
  const DWORD id = SamplingEventId();
  // Without an event id the change of state is dropped silently.
  if (!id) return;
  // The record lives on the stack, so its address is valid only during the Raise call.
  TarvikSamplingEventRecord record{sampling ? 1 : 0};
  samplerSubject_->Raise(id, &record);
}

HRESULT HostDocument::AddComment(int channel, const RecordIndex* at, IWYKString* text, DWORD) {
  calls_.push_back("AddComment");
  if (!at || !text || !recording_) return E_INVALIDARG;
  RecordPosition position{0, 0};
  // The caller gives one sample index for the whole recording, while comments are stored by block
  // and offset within it. An index the recording cannot place is refused.
  if (FAILED(recording_->PositionOfIndex(at->sample, &position))) return E_INVALIDARG;
  return recording_->AddComment(position.block, position.offset, channel, StringText(text));
}

HRESULT HostDocument::QueryCloseView(IDocView*, VARIANT_BOOL* canClose) {
  calls_.push_back("QueryCloseView");
  if (!canClose) return E_POINTER;
  // Only a refusal is written. Otherwise the caller's value stays as it was, so the caller must
  // set it before asking.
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

HRESULT HostDocument::GetMessageOwner(IUnknown** owner) {
  if (!owner) return E_POINTER;
  *owner = messageOwner_;
  if (messageOwner_) messageOwner_->AddRef();
  // With no owner set, the pointer is null and the result is S_FALSE, still a success code.
  return messageOwner_ ? S_OK : S_FALSE;
}

HRESULT HostDocument::UpdateAllViews(LPARAM) {
  calls_.push_back("UpdateAllViews");
  return S_OK;
}

HRESULT HostDocument::ShowHelp(IWYKString* help, IWYKString* topic) {
  std::string call = "ShowHelp";
  for (IWYKString* text : {help, topic}) {
    call += ' ';
    // The log is plain ASCII: every other character becomes '?', so the help "Ré" with the topic
    // "x" is noted as "ShowHelp R? x".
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
  // A failure set on the document comes before everything else, even when there is a selection.
  if (FAILED(selectionFailure_)) return selectionFailure_;
  // Both positions stay unwritten here, so callers must tell S_FALSE from S_OK before using them.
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

HRESULT HostDocument::GetUnitConversion(DWORD, int channel, IUnitConversion** conversion) {
  if (!conversion) return E_POINTER;
  *conversion = nullptr;
  if (!recording_ || channel < 0 || channel >= recording_->ChannelCount()) return E_INVALIDARG;
  // conversions_ reaches only as far as the highest channel set so far and has null entries
  // between, hence the test of both size and pointer.
  if (std::size_t(channel) < conversions_.size() && conversions_[std::size_t(channel)]) {
    *conversion = conversions_[std::size_t(channel)];
    (*conversion)->AddRef();
    return S_OK;
  }
  // None set here: the one the recording came with, else the identity.
  const std::wstring input = recording_->ChannelInputUnits(channel);
  // These objects are made anew for each call and not stored, so two calls return different
  // objects until SetUnitConversion is used.
  if (const Recording::Conversion* line = recording_->ChannelConversion(channel)) {
    const UnitConversionRecord record{line->slope, line->offset, kUnitConversionLinear, 8, 0};
    *conversion = UnitConversion::Create(kInputUnitsKey, input, record, line->outputUnits);
  } else {
    // Slope 1 and offset 0 leave a value as it is, and the input units serve as output units too.
    const UnitConversionRecord identity{1.0, 0.0, kUnitConversionLinear, 8, 0};
    *conversion = UnitConversion::Create(kInputUnitsKey, input, identity, input);
  }
  return *conversion ? S_OK : E_OUTOFMEMORY;
}

HRESULT HostDocument::SetUnitConversion(DWORD, int channel, IUnitConversion* conversion) {
  calls_.push_back("SetUnitConversion");
  if (!conversion || !recording_ || channel < 0 || channel >= recording_->ChannelCount()) return E_INVALIDARG;
  Recording::Conversion linear;
  // Only a conversion that can be read as a slope and an offset is accepted, since the recording
  // stores nothing else.
  if (!ReadLinearConversion(conversion, &linear.slope, &linear.offset, &linear.outputUnits)) return E_INVALIDARG;
  // The recording is changed first; if it refuses, the lists below still describe the conversion
  // in force.
  const HRESULT hr = recording_->SetConversion(channel, linear);
  if (FAILED(hr)) return hr;
  // Setting channel 3 on an empty list makes four entries, the first three null.
  if (conversions_.size() <= std::size_t(channel)) conversions_.resize(std::size_t(channel) + 1, nullptr);
  // The new reference is taken before the old one is released, so setting the same object again
  // cannot destroy it.
  conversion->AddRef();
  if (IUnitConversion* old = std::exchange(conversions_[std::size_t(channel)], conversion)) old->Release();
  // A second reference, for conversionsSet_, which keeps each conversion set in order, replaced
  // ones included, until the document goes.
  conversion->AddRef();
  conversionsSet_.emplace_back(channel, conversion);
  return S_OK;
}

HRESULT HostDocument::GetState(DWORD, int* state) {
  if (!state) return E_POINTER;
  *state = samplerState_;
  return S_OK;
}

HRESULT HostDocument::IsSampling(int* sampling) {
  if (!sampling) return E_POINTER;
  *sampling = driver_ && driver_->IsSampling() ? 1 : 0;
  return S_OK;
}

}  // namespace host
