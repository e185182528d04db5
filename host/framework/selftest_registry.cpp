// The stand-in framework's self-test registry: the class object of
// CLSID_UnitTestRegistry, registered with COM while the library is loaded. It
// keeps the tests extensions register (one reference each) until it unloads.
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/host/IUnitTest.h"
#include "platform/host/NUXFramework.h"
#include "platform/win32/com.h"

#define OX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class UnitTestRegistry final : public IUnitTestRegistry {
 public:
  UnitTestRegistry() {
    CoRegisterClassObject(CLSID_UnitTestRegistry, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
  }
  // Tests still held here at unload belong to extensions that may be gone
  // already (an extension's static destructors free this library): they are
  // dropped without calling into them. The host releases them first
  // (ReleaseAll) as part of its shutdown.
  ~UnitTestRegistry() {
    if (cookie_) CoRevokeClassObject(cookie_);
  }

  void ReleaseAll() {
    std::vector<IUnitTest*> tests;
    {
      std::lock_guard<std::mutex> g(lock_);
      tests.swap(tests_);
    }
    for (auto it = tests.rbegin(); it != tests.rend(); ++it) (*it)->Release();
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<IUnitTestRegistry>())) return E_NOINTERFACE;
    *ppv = static_cast<IUnitTestRegistry*>(this);
    AddRef();
    return S_OK;
  }
  // Lives as long as the library.
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs_); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs_); }

  HRESULT STDMETHODCALLTYPE RegisterTest(IUnitTest* test) override {
    if (!test) return E_INVALIDARG;
    test->AddRef();
    std::lock_guard<std::mutex> g(lock_);
    tests_.push_back(test);
    return S_OK;
  }

  int Count() {
    std::lock_guard<std::mutex> g(lock_);
    return int(tests_.size());
  }
  IUnitTest* At(int index) {
    std::lock_guard<std::mutex> g(lock_);
    if (index < 0 || index >= int(tests_.size())) return nullptr;
    tests_[std::size_t(index)]->AddRef();
    return tests_[std::size_t(index)];
  }

 private:
  std::atomic<LONG> refs_{0};
  DWORD cookie_ = 0;
  std::mutex lock_;
  std::vector<IUnitTest*> tests_;
};

UnitTestRegistry g_registry;

}  // namespace

// For the tests and the host program: the registered self-tests in order; the
// test comes with one reference (null for an index out of range).
OX_EXPORT int NuxRegisteredTestCount() { return g_registry.Count(); }
OX_EXPORT IUnitTest* NuxRegisteredTest(int index) { return g_registry.At(index); }
// Host shutdown: releases every registered self-test before the extensions unload.
OX_EXPORT void NuxReleaseRegisteredTests() { g_registry.ReleaseAll(); }
