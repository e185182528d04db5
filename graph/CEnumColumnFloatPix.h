// Pixel enumerator over one column of the result table. The table lays one
// row on one pixel, so positions are rows, in 64 bits.
#pragma once

#include "foundation/ComObjectRoot.h"
#include "graph/ColumnCursor.h"
#include "platform/host/IEnumFloatPixEx.h"

namespace GUILib {

class CEnumColumnFloatPix : public WYK::CComObjectRoot, public IEnumFloatPixEx {
 public:
  BEGIN_COM_MAP(CEnumColumnFloatPix)
  COM_INTERFACE_ENTRY(IEnumFloatPixEx)
  END_COM_MAP()

  // *out: a new enumerator at position, limited to rows before end, with one
  // reference. Null values make an enumerator without data.
  static HRESULT Create(ColumnCursor::Values values, LONGLONG position, LONGLONG end, IEnumFloatPixEx** out);

  HRESULT STDMETHODCALLTYPE Next(unsigned n, float* dst, unsigned* read) override;
  HRESULT STDMETHODCALLTYPE Skip(LONGLONG n, LONGLONG* skipped) override;
  // Back to row 0.
  HRESULT STDMETHODCALLTYPE Reset() override;
  HRESULT STDMETHODCALLTYPE Clone(IEnumFloatPixEx** out) override;
  HRESULT STDMETHODCALLTYPE GetPosition(LONGLONG* position) override;
  // One row per pixel: 1/1.
  HRESULT STDMETHODCALLTYPE GetInfo(EnumFloatPixRatio* ratio) override;
  HRESULT STDMETHODCALLTYPE QueryFlag(VARIANT_BOOL* flag) override;
  HRESULT STDMETHODCALLTYPE Reserved() override;

 private:
  ColumnCursor cursor_;
};

}  // namespace GUILib
