// The stand-in framework library ("Nux.dll" to the module, libnux.so here): its
// class object answers the class-object registry and the framework's service
// interfaces. The services themselves are filled in by the framework bridge.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/host/NUXFramework.h"
#include "platform/win32/com.h"
#include "platform/win32/interlocked.h"
#include "platform/win32/module.h"

#define OX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class Framework final : public IClassObjectRegistry,
                        public IMessageFactory,
                        public INUXEventService,
                        public INUXMessageDispatcher,
                        public INUXIdRegistry {
 public:
  ~Framework() { Shutdown(); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, uuidof<IClassObjectRegistry>()))
      *ppv = static_cast<IClassObjectRegistry*>(this);
    else if (IsEqualIID(riid, uuidof<IMessageFactory>()))
      *ppv = static_cast<IMessageFactory*>(this);
    else if (IsEqualIID(riid, uuidof<INUXEventService>()))
      *ppv = static_cast<INUXEventService*>(this);
    else if (IsEqualIID(riid, uuidof<INUXMessageDispatcher>()))
      *ppv = static_cast<INUXMessageDispatcher*>(this);
    else if (IsEqualIID(riid, uuidof<INUXIdRegistry>()))
      *ppv = static_cast<INUXIdRegistry*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  // The object lives as long as the library; the count only tells who still holds it.
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs_); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs_); }

  HRESULT STDMETHODCALLTYPE GetService(NUXServiceId, REFIID, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    return E_NOINTERFACE;  // no services yet
  }
  HRESULT STDMETHODCALLTYPE RegisterClassObject(IUnknown* classObject) override {
    if (!classObject) return E_INVALIDARG;
    classObject->AddRef();
    std::lock_guard<std::mutex> g(lock_);
    classObjects_.push_back(classObject);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RegisterMessageClass(LONG, IMsgIdMessageClassObject* messageClass) override {
    if (!messageClass) return E_INVALIDARG;
    messageClass->AddRef();
    std::lock_guard<std::mutex> g(lock_);
    messageClasses_.push_back(messageClass);
    return S_OK;
  }

  // Releases what extensions registered, newest first.
  void Shutdown() {
    std::vector<IUnknown*> objects;
    std::vector<IMsgIdMessageClassObject*> messages;
    {
      std::lock_guard<std::mutex> g(lock_);
      objects.swap(classObjects_);
      messages.swap(messageClasses_);
    }
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) (*it)->Release();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) (*it)->Release();
  }
  int ClassObjectCount() {
    std::lock_guard<std::mutex> g(lock_);
    return int(classObjects_.size());
  }
  int MessageClassCount() {
    std::lock_guard<std::mutex> g(lock_);
    return int(messageClasses_.size());
  }
  LONG References() const { return refs_; }

 private:
  std::atomic<LONG> refs_{0};
  std::mutex lock_;
  std::vector<IUnknown*> classObjects_;
  std::vector<IMsgIdMessageClassObject*> messageClasses_;
};

// With OX_NUX_REPORT set, the library tells on stderr when it is entered and
// whether COM still held its class object when it was unloaded; tests of the
// loading order read it from a child process.
void Report(const char* what) {
  if (!std::getenv("OX_NUX_REPORT")) return;
  std::fprintf(stderr, "nux: %s\n", what);
  std::fflush(stderr);
}

Framework& TheFramework() {
  static Framework framework;
  return framework;
}

}  // namespace

OX_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  Report("DllGetClassObject");
  if (!IsEqualCLSID(clsid, CLSID_NUXFrameWork)) return CLASS_E_CLASSNOTAVAILABLE;
  return TheFramework().QueryInterface(riid, ppv);
}

OX_EXPORT HRESULT DllCanUnloadNow() { return TheFramework().References() == 0 ? S_OK : S_FALSE; }

OX_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) Report("attach");
  if (reason == DLL_PROCESS_DETACH) {
    IUnknown* still = nullptr;
    bool registered = SUCCEEDED(CoGetClassObject(CLSID_NUXFrameWork, CLSCTX_ALL, nullptr, IID_IUnknown,
                                                 reinterpret_cast<void**>(&still)));
    if (still) still->Release();
    Report(registered ? "detach while registered" : "detach");
    TheFramework().Shutdown();
  }
  return TRUE;
}

// For the tests: what extensions registered, and how many references are held.
OX_EXPORT int NuxRegisteredClassObjectCount() { return TheFramework().ClassObjectCount(); }
OX_EXPORT int NuxRegisteredMessageClassCount() { return TheFramework().MessageClassCount(); }
OX_EXPORT LONG NuxFrameworkReferences() { return TheFramework().References(); }
