/*
 * Provides progress indicators that show nothing and record what they are told, plus a copy
 * service that counts its Prepare calls. All of them write to one shared Record under its lock,
 * and the factory's second interface, IHostProgressLog, reads it back, sets the point of
 * cancelling and resets it. R() does not lock, so each user must take the lock first.
 */
#include "host/framework/progress.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "host/framework/services.h"

namespace nux {

namespace {

struct Record {
  std::mutex lock;
  int indicators = 0;
  std::vector<int> percents;
  int prepares = 0;
  // Negative means that new indicators do not cancel.
  int cancelAt = -1;
};
Record& R() {
  static Record record;  // goes with the library
  return record;
}

class Indicator final : public IProgressIndicator {
 public:
  // The threshold is copied at creation, so a later CancelAt or Reset affects only indicators made
  // afterwards.
  explicit Indicator(int cancelAt) : cancelAt_(cancelAt) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<IProgressIndicator>())) return E_NOINTERFACE;
    *ppv = static_cast<IProgressIndicator*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    // Kept in a local because refs_ is gone once the object is deleted.
    const LONG n = --refs_;
    if (n == 0) delete this;
    return ULONG(n);
  }
  int STDMETHODCALLTYPE SetPercent(int percent) override {
    std::lock_guard<std::mutex> g(R().lock);
    R().percents.push_back(percent);
    // A result of 1 asks the caller to cancel: with a threshold of 50, 49 gives 0 and 50 gives 1.
    // The percent is recorded either way.
    return cancelAt_ >= 0 && percent >= cancelAt_ ? 1 : 0;
  }
  HRESULT STDMETHODCALLTYPE SetText(IWYKString*) override { return S_OK; }

 private:
  // Starts at 1, the reference CreateIndicator hands to its caller.
  std::atomic<LONG> refs_{1};
  int cancelAt_;
};

class Factory final : public IProgressFactory, public IHostProgressLog {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Both bases contain an IUnknown, so IUnknown is answered with the same one each time to keep
    // a single identity.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<IProgressFactory>()))
      *ppv = static_cast<IProgressFactory*>(this);
    else if (IsEqualIID(riid, uuidof<IHostProgressLog>()))
      *ppv = static_cast<IHostProgressLog*>(this);
    else
      return E_NOINTERFACE;
    return S_OK;
  }
  // Fixed counts, as the factory is a static object that is not deleted by Release.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateIndicator(int, IWYKString*, IWYKString*, IWYKString*, int,
                                            IProgressIndicator** indicator) override {
    if (!indicator) return E_POINTER;
    std::lock_guard<std::mutex> g(R().lock);
    ++R().indicators;
    *indicator = new Indicator(R().cancelAt);
    return S_OK;
  }
  int STDMETHODCALLTYPE IndicatorCount() override {
    std::lock_guard<std::mutex> g(R().lock);
    return R().indicators;
  }
  int STDMETHODCALLTYPE PercentCount() override {
    std::lock_guard<std::mutex> g(R().lock);
    return int(R().percents.size());
  }
  int STDMETHODCALLTYPE Percent(int index) override {
    std::lock_guard<std::mutex> g(R().lock);
    // An index out of range gives -1; the sign is tested before the cast to an unsigned type.
    return index >= 0 && index < int(R().percents.size()) ? R().percents[std::size_t(index)] : -1;
  }
  int STDMETHODCALLTYPE CopyPrepareCount() override {
    std::lock_guard<std::mutex> g(R().lock);
    return R().prepares;
  }
  void STDMETHODCALLTYPE CancelAt(int percent) override {
    std::lock_guard<std::mutex> g(R().lock);
    R().cancelAt = percent;
  }
  // Indicators still in use go on adding percents to the cleared list.
  void STDMETHODCALLTYPE Reset() override {
    std::lock_guard<std::mutex> g(R().lock);
    R().indicators = 0;
    R().percents.clear();
    R().prepares = 0;
    R().cancelAt = -1;
  }
};

class Copy final : public ICopyService {
 public:
  NUX_STATIC_IUNKNOWN(ICopyService)
  HRESULT STDMETHODCALLTYPE Prepare(DWORD) override {
    std::lock_guard<std::mutex> g(R().lock);
    ++R().prepares;
    return S_OK;
  }
};

}  // namespace

IProgressFactory* ProgressFactory() {
  static Factory factory;
  return &factory;
}

ICopyService* CopyService() {
  static Copy copy;
  return &copy;
}

}  // namespace nux
