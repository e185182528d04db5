// Sample enumerator over recorded float data laid out along a pixel axis.
#pragma once

#include "platform/win32/oleauto.h"

// Samples per pixel as a reduced, positive fraction.
struct EnumFloatPixRatio {
  LONGLONG numerator;
  LONGLONG denominator;
};

// Positions are pixels (64-bit).
struct IEnumFloatPixEx : IUnknown {
  // Copies up to n values to dst; *read receives how many were copied. With
  // nothing available: *read = 0 and S_FALSE.
  virtual HRESULT STDMETHODCALLTYPE Next(unsigned n, float* dst, unsigned* read) = 0;
  // *skipped receives the signed distance moved.
  virtual HRESULT STDMETHODCALLTYPE Skip(LONGLONG n, LONGLONG* skipped) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
  // *out receives a new enumerator at the same position and range (one reference).
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumFloatPixEx** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPosition(LONGLONG* position) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetInfo(EnumFloatPixRatio* ratio) = 0;
  virtual HRESULT STDMETHODCALLTYPE QueryFlag(VARIANT_BOOL* flag) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved() = 0;

 protected:
  ~IEnumFloatPixEx() = default;
};
OX_DECLARE_IID(IEnumFloatPixEx, "{2E892595-47FF-4867-90EE-6D2CFDA7F539}");
