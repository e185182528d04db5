// Sample enumerator over one column of the result table: rows from a start
// position up to (not including) an end.
#pragma once

#include "foundation/ComObjectRoot.h"
#include "graph/ColumnCursor.h"
#include "platform/host/IEnumFloatEx.h"

namespace GUILib {

class CEnumColumnFloat : public WYK::CComObjectRoot, public IEnumFloatEx {
 public:
  BEGIN_COM_MAP(CEnumColumnFloat)
  COM_INTERFACE_ENTRY(IEnumFloatEx)
  END_COM_MAP()

  // *out: a new enumerator at position, limited to rows before end, with one
  // reference. Null values make an enumerator without data.
  static HRESULT Create(ColumnCursor::Values values, int position, int end, IEnumFloatEx** out);

  HRESULT STDMETHODCALLTYPE Clone(IEnumFloatEx** out) override;
  HRESULT STDMETHODCALLTYPE Skip(int n, int* skipped) override;
  HRESULT STDMETHODCALLTYPE GetPosition(int* position) override;
  HRESULT STDMETHODCALLTYPE QueryFlag(VARIANT_BOOL* flag) override;
  // One sample per row: {1, 1, 0.0}.
  HRESULT STDMETHODCALLTYPE GetInfo(EnumFloatInfo* info) override;
  HRESULT STDMETHODCALLTYPE Next(int n, float* dst, int* got) override;
  // Back to row 0 (not to the start position).
  HRESULT STDMETHODCALLTYPE Reset() override;

 private:
  ColumnCursor cursor_;
};

}  // namespace GUILib
