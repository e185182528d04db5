/*
 * Keeps a reference-counted list of data sinks and holds one reference on each for as long as it
 * is listed. Code that calls the sinks takes a Snapshot, works through the copy and hands it to
 * ReleaseSnapshot, so the list may change in the meantime.
 */
#include "host/services/DataObservers.h"

#include <algorithm>

#include "platform/win32/interlocked.h"

namespace host {

DataObservers* DataObservers::Create() { return new DataObservers(); }

DataObservers::~DataObservers() {
  for (IOnlineDataSink* s : sinks_) s->Release();
}

std::vector<IOnlineDataSink*> DataObservers::Snapshot() const {
  std::vector<IOnlineDataSink*> copy = sinks_;
  // These references are separate from the list's own; without a matching ReleaseSnapshot the
  // sinks would never be freed.
  for (IOnlineDataSink* s : copy) s->AddRef();
  return copy;
}

void DataObservers::ReleaseSnapshot(std::vector<IOnlineDataSink*>& sinks) {
  for (IOnlineDataSink* s : sinks) s->Release();
  sinks.clear();
}

HRESULT DataObservers::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<ITarvikDataObservers>())) {
    *ppv = static_cast<ITarvikDataObservers*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG DataObservers::AddRef() { return ULONG(InterlockedIncrement(&refs_)); }

ULONG DataObservers::Release() {
  // The result is kept in a local because refs_ no longer exists once the object is deleted.
  const LONG n = InterlockedDecrement(&refs_);
  if (n == 0) delete this;
  return ULONG(n);
}

HRESULT DataObservers::AddSink(IOnlineDataSink* sink) {
  if (!sink) return E_INVALIDARG;
  sink->AddRef();
  // Duplicates are not looked for: a sink added twice is listed twice and takes two RemoveSink
  // calls to go.
  sinks_.push_back(sink);
  return S_OK;
}

HRESULT DataObservers::RemoveSink(IOnlineDataSink* sink) {
  auto it = std::find(sinks_.begin(), sinks_.end(), sink);
  if (it == sinks_.end()) return E_FAIL;
  IOnlineDataSink* removed = *it;
  // The entry leaves the list before its reference is dropped, so a sink that calls back while
  // being destroyed finds a list without it.
  sinks_.erase(it);
  removed->Release();
  return S_OK;
}

HRESULT DataObservers::GetSinkCount(int* count) {
  if (!count) return E_POINTER;
  *count = int(sinks_.size());
  return S_OK;
}

HRESULT DataObservers::GetSink(int index, IOnlineDataSink** sink) {
  if (!sink) return E_POINTER;
  *sink = nullptr;
  if (index < 0 || std::size_t(index) >= sinks_.size()) return E_INVALIDARG;
  *sink = sinks_[std::size_t(index)];
  (*sink)->AddRef();
  return S_OK;
}

}  // namespace host
