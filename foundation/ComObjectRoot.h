// The root of the module's COM classes, and the one way to make such an object.
#pragma once

#include <new>

#include "platform/atl/atlbase.h"

namespace WYK {

// Count (interlocked), a critical section and whether it was initialised; the
// destructor deletes an initialised section (through the auto-delete member).
// InternalRelease lowers the count without ever destroying the object.
class CComObjectRoot : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel> {
 public:
  virtual ~CComObjectRoot() = default;
};

// Makes a T (a class on CComObjectRoot with an interface map) and returns its
// interface I with one reference. E_OUTOFMEMORY, with a null out pointer, when it
// can't be made.
template <class T, class I>
HRESULT CreateComObject(I** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  ATL::CComObject<T>* object = nullptr;
  HRESULT hr;
  try {
    hr = ATL::CComObject<T>::CreateInstance(&object);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (FAILED(hr)) return hr;
  object->AddRef();
  hr = object->QueryInterface(uuidof<I>(), reinterpret_cast<void**>(out));
  object->Release();
  return hr;
}

}  // namespace WYK
