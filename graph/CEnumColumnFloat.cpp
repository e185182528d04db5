/*
 * Hands out the floats of one table column through a COM enumerator. Create builds the object and
 * gives it the values, a position and an end; Next and Skip then advance the ColumnCursor, which
 * holds all the state. Clone passes that state to Create, so the new enumerator starts at the
 * current position.
 */
#include "graph/CEnumColumnFloat.h"

#include <new>
#include <utility>

namespace GUILib {

HRESULT CEnumColumnFloat::Create(ColumnCursor::Values values, int position, int end, IEnumFloatEx** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  ATL::CComObject<CEnumColumnFloat>* e = nullptr;
  HRESULT hr;
  try {
    hr = ATL::CComObject<CEnumColumnFloat>::CreateInstance(&e);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (FAILED(hr)) return hr;
  e->cursor_.values = std::move(values);
  e->cursor_.position = position;
  e->cursor_.end = end;
  // A new CComObject starts with count 0, so this is the caller's reference.
  e->AddRef();
  *out = e;
  return S_OK;
}

HRESULT CEnumColumnFloat::Clone(IEnumFloatEx** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // An enumerator without data cannot be cloned, although Create accepts null values.
  if (!cursor_.values) return E_FAIL;
  return Create(cursor_.values, int(cursor_.position), int(cursor_.end), out);
}

HRESULT CEnumColumnFloat::Skip(int n, int* skipped) {
  std::int64_t moved = 0;
  const HRESULT hr = cursor_.Skip(n, &moved);
  // Written on failure too, with the count the cursor reported or 0.
  if (skipped) *skipped = int(moved);
  return hr;
}

HRESULT CEnumColumnFloat::GetPosition(int* position) {
  if (!position) return E_POINTER;
  *position = 0;
  if (!cursor_.values) return E_FAIL;
  *position = int(cursor_.position);
  return S_OK;
}

HRESULT CEnumColumnFloat::QueryFlag(VARIANT_BOOL* flag) {
  if (flag) *flag = VARIANT_FALSE;
  return E_NOTIMPL;
}

HRESULT CEnumColumnFloat::GetInfo(EnumFloatInfo* info) {
  if (!info) return E_INVALIDARG;
  *info = EnumFloatInfo{1, 1, 0.0};
  return S_OK;
}

HRESULT CEnumColumnFloat::Next(int n, float* dst, int* got) {
  std::int64_t read = 0;
  const HRESULT hr = cursor_.Next(n, dst, &read);
  if (got) *got = int(read);
  return hr;
}

HRESULT CEnumColumnFloat::Reset() {
  cursor_.position = 0;
  return S_OK;
}

}  // namespace GUILib
