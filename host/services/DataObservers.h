// The online data sinks registered with a host document, in the order they
// were added; the sampling driver calls them in that order.
#pragma once

#include <vector>

#include "platform/host/IOnlineDataSink.h"

namespace host {

class DataObservers final : public ITarvikDataObservers {
 public:
  // A new empty list with count 1.
  static DataObservers* Create();

  // The sinks now registered, each with a reference of the caller's own, so a
  // sink removed during a call stays alive to its end.
  std::vector<IOnlineDataSink*> Snapshot() const;
  static void ReleaseSnapshot(std::vector<IOnlineDataSink*>& sinks);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // E_INVALIDARG for a null sink.
  HRESULT STDMETHODCALLTYPE AddSink(IOnlineDataSink* sink) override;
  HRESULT STDMETHODCALLTYPE RemoveSink(IOnlineDataSink* sink) override;
  HRESULT STDMETHODCALLTYPE GetSinkCount(int* count) override;
  // E_INVALIDARG for an index outside the list.
  HRESULT STDMETHODCALLTYPE GetSink(int index, IOnlineDataSink** sink) override;

 private:
  DataObservers() = default;
  ~DataObservers();
  LONG refs_ = 1;
  std::vector<IOnlineDataSink*> sinks_;  // one reference each
};

}  // namespace host
