// A framework library whose DllGetClassObject fails with the HRESULT named by
// the environment variable OX_FLAKY_FRAMEWORK_RESULT (hex), and otherwise
// delivers a plain class-object registry. Loaded by the framework-access tests
// in place of the framework library.
#include <cstdlib>

#include "platform/host/NUXFramework.h"

#define OX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class Registry final : public IClassObjectRegistry {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<IClassObjectRegistry>())) return E_NOINTERFACE;
    *ppv = static_cast<IClassObjectRegistry*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetService(NUXServiceId, REFIID, void** ppv) override {
    if (ppv) *ppv = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE RegisterClassObject(IUnknown*) override { return S_OK; }
};

Registry g_registry;

}  // namespace

OX_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (const char* forced = std::getenv("OX_FLAKY_FRAMEWORK_RESULT"))
    return HRESULT(std::strtoul(forced, nullptr, 16));
  if (!IsEqualCLSID(clsid, CLSID_NUXFrameWork)) return CLASS_E_CLASSNOTAVAILABLE;
  return g_registry.QueryInterface(riid, ppv);
}
