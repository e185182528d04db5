// A COM object that counts AddRef and Release and never deletes itself, so a test
// can see a leak or a double release.
#pragma once

#include <functional>

#include "platform/win32/unknwn.h"

namespace testfakes {

struct ITestItem : IUnknown {
  virtual int STDMETHODCALLTYPE Id() = 0;

 protected:
  ~ITestItem() = default;
};

}  // namespace testfakes

OX_DECLARE_IID(testfakes::ITestItem, "{6B1F7A52-2C44-4E0B-9D0A-3F6E1C2B7A10}");

namespace testfakes {

class CountingUnknown final : public ITestItem {
 public:
  explicit CountingUnknown(int id = 0) : m_id(id) {}

  // References held by others (the creator's own is not counted).
  LONG refs = 0;
  int addRefs = 0;
  int releases = 0;
  // Runs inside Release, after the count went down.
  std::function<void(CountingUnknown&)> onRelease;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    if (iid == uuidof<IUnknown>() || iid == uuidof<ITestItem>()) {
      *ppv = static_cast<ITestItem*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    ++addRefs;
    return ULONG(++refs);
  }
  ULONG STDMETHODCALLTYPE Release() override {
    ++releases;
    LONG n = --refs;
    if (onRelease) onRelease(*this);
    return ULONG(n);
  }
  int STDMETHODCALLTYPE Id() override { return m_id; }

 private:
  int m_id;
};

}  // namespace testfakes
