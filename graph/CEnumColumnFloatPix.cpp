/*
 * Gives a column's floats as a 64-bit pixel enumerator, with the walking left to ColumnCursor.
 * Create sets the cursor's values, position and end once; Next, Skip and Reset work on its
 * position, and Clone starts a second enumerator from the current one.
 */
#include "graph/CEnumColumnFloatPix.h"

#include <new>
#include <utility>

namespace GUILib {

HRESULT CEnumColumnFloatPix::Create(ColumnCursor::Values values, LONGLONG position, LONGLONG end,
                                    IEnumFloatPixEx** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  ATL::CComObject<CEnumColumnFloatPix>* e = nullptr;
  HRESULT hr;
  try {
    hr = ATL::CComObject<CEnumColumnFloatPix>::CreateInstance(&e);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // Checked before the cursor is touched, since e is not usable after a failed CreateInstance.
  if (FAILED(hr)) return hr;
  e->cursor_.values = std::move(values);
  e->cursor_.position = position;
  e->cursor_.end = end;
  e->AddRef();
  *out = e;
  return S_OK;
}

HRESULT CEnumColumnFloatPix::Next(unsigned n, float* dst, unsigned* read) {
  std::int64_t got = 0;
  // The cursor counts in 64 bits; the count is narrowed to unsigned only for the caller, whose
  // read pointer may be null.
  const HRESULT hr = cursor_.Next(n, dst, &got);
  if (read) *read = unsigned(got);
  return hr;
}

HRESULT CEnumColumnFloatPix::Skip(LONGLONG n, LONGLONG* skipped) {
  std::int64_t moved = 0;
  const HRESULT hr = cursor_.Skip(n, &moved);
  if (skipped) *skipped = moved;
  return hr;
}

HRESULT CEnumColumnFloatPix::Reset() {
  cursor_.position = 0;
  return S_OK;
}

HRESULT CEnumColumnFloatPix::Clone(IEnumFloatPixEx** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!cursor_.values) return E_FAIL;
  return Create(cursor_.values, cursor_.position, cursor_.end, out);
}

HRESULT CEnumColumnFloatPix::GetPosition(LONGLONG* position) {
  if (!position) return E_POINTER;
  *position = 0;
  // Without values there is no position to report: the caller gets 0 and E_FAIL.
  if (!cursor_.values) return E_FAIL;
  *position = cursor_.position;
  return S_OK;
}

HRESULT CEnumColumnFloatPix::GetInfo(EnumFloatPixRatio* ratio) {
  if (!ratio) return E_INVALIDARG;
  *ratio = EnumFloatPixRatio{1, 1};
  return S_OK;
}

HRESULT CEnumColumnFloatPix::QueryFlag(VARIANT_BOOL* flag) {
  if (flag) *flag = VARIANT_FALSE;
  return E_NOTIMPL;
}

HRESULT CEnumColumnFloatPix::Reserved() { return E_NOTIMPL; }

}  // namespace GUILib
