// The stand-in framework's self-test registry: the class object of
// CLSID_UnitTestRegistry, registered with COM while the library is loaded. It
// keeps the tests extensions register (one reference each) until the framework
// shuts down, when it lets go of them with the class objects: a test object
// lives in its module's code, which may be gone by the time this library's
// statics are destroyed.
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/host/IUnitTest.h"
#include "platform/host/NUXFramework.h"
#include "platform/win32/com.h"

#define OX_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv);

namespace {

// Registered with the framework with the first test: the framework's last
// release of it at shutdown releases the tests.
class ShutdownToken final : public IUnknown {
 public:
  explicit ShutdownToken(void (*release)()) : release_(release) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown)) return E_NOINTERFACE;
    *ppv = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    LONG n = --refs_;
    if (n == 0) {
      release_();
      delete this;
    }
    return ULONG(n);
  }

 private:
  std::atomic<LONG> refs_{1};
  void (*release_)();
};

void ReleaseRegisteredTests();

class UnitTestRegistry final : public IUnitTestRegistry {
 public:
  UnitTestRegistry() {
    CoRegisterClassObject(CLSID_UnitTestRegistry, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
  }
  // Tests still held here at unload belong to extensions that may be gone
  // already (an extension's static destructors free this library): they are
  // dropped without calling into them. They are released before that, with
  // the framework's class objects at its shutdown, or by the host (ReleaseAll)
  // as part of its shutdown.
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
    bool first = false;
    {
      std::lock_guard<std::mutex> g(lock_);
      tests_.push_back(test);
      first = !tokenGiven_;
      tokenGiven_ = true;
    }
    if (first) {
      IClassObjectRegistry* framework = nullptr;
      if (SUCCEEDED(DllGetClassObject(CLSID_NUXFrameWork, uuidof<IClassObjectRegistry>(),
                                      reinterpret_cast<void**>(&framework))) &&
          framework) {
        auto* token = new ShutdownToken(&ReleaseRegisteredTests);
        framework->RegisterClassObject(token);
        token->Release();
        framework->Release();
      }
    }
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
  bool tokenGiven_ = false;
};

UnitTestRegistry g_registry;

void ReleaseRegisteredTests() { g_registry.ReleaseAll(); }

}  // namespace

// For the tests and the host program: the registered self-tests in order; the
// test comes with one reference (null for an index out of range).
OX_EXPORT int NuxRegisteredTestCount() { return g_registry.Count(); }
OX_EXPORT IUnitTest* NuxRegisteredTest(int index) { return g_registry.At(index); }
// Host shutdown: releases every registered self-test before the extensions unload.
OX_EXPORT void NuxReleaseRegisteredTests() { g_registry.ReleaseAll(); }
