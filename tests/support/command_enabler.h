// The host's side of a command's state query: records every text and every
// enable it is told. Lives on the stack; its count is not kept.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/host/NUXEvents.h"
#include "platform/host/IWYKString.h"

namespace oxtest {

class CommandEnabler final : public INUXCommandEnabler {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, uuidof<INUXCommandEnabler>())) return E_NOINTERFACE;
    *ppv = static_cast<INUXCommandEnabler*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE SetText(IWYKString* t) override {
    ++texts;
    text = t && t->GetChars() ? std::wstring(t->GetChars()) : std::wstring();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Enable(VARIANT_BOOL on) override {
    enables.push_back(on);
    return S_OK;
  }

  // The last Enable, none when never told.
  std::optional<VARIANT_BOOL> LastEnable() const {
    return enables.empty() ? std::nullopt : std::optional<VARIANT_BOOL>(enables.back());
  }
  // The same as -1 (never told), 1 (enabled) or 0 (disabled).
  int State() const { return enables.empty() ? -1 : (enables.back() ? 1 : 0); }

  int texts = 0;
  std::wstring text;                 // the last text
  std::vector<VARIANT_BOOL> enables;  // every Enable, in order
};

}  // namespace oxtest
