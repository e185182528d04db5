/*
 * Creates an enumerator over the caller's array, which is not copied and must outlive it and its
 * clones.
 */
#include "foundation/IterAtlEnum.h"

namespace WYKCOM {

HRESULT IterAtlEnum::Create(const GUID* const* entries, unsigned count, IEnumInterface** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!entries && count) return E_INVALIDARG;
  ATL::CComObject<IterAtlEnum>* made = nullptr;
  HRESULT hr;
  try {
    hr = ATL::CComObject<IterAtlEnum>::CreateInstance(&made);
  } catch (const std::bad_alloc&) {
    hr = E_OUTOFMEMORY;
  }
  if (FAILED(hr)) return hr;
  made->Init(entries, entries + count, nullptr);
  // CreateInstance returns an object with no references; this one becomes the caller's.
  made->AddRef();
  *out = made;
  return S_OK;
}

}  // namespace WYKCOM
