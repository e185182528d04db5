// Sample enumerators over recorded float data.
#pragma once

#include "platform/win32/oleauto.h"

// What an enumerator steps over: numerator/denominator samples per step (1/1
// for plain samples) and the origin of its positions.
struct EnumFloatInfo {
  LONGLONG numerator;
  LONGLONG denominator;
  double origin;
};

// Positions are sample indices. An enumerator opened while sampling yields new
// samples as they arrive.
struct IEnumFloatEx : IUnknown {
  // *out receives a new enumerator at the same position and range (one reference).
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumFloatEx** out) = 0;
  // Moves by n (negative moves back) within the enumerator's range;
  // *skipped receives the signed distance moved.
  virtual HRESULT STDMETHODCALLTYPE Skip(int n, int* skipped) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPosition(int* position) = 0;
  virtual HRESULT STDMETHODCALLTYPE QueryFlag(VARIANT_BOOL* flag) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetInfo(EnumFloatInfo* info) = 0;
  // Copies up to n samples to dst; *got receives how many were copied. With
  // nothing available: *got = 0 and S_FALSE.
  virtual HRESULT STDMETHODCALLTYPE Next(int n, float* dst, int* got) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;

 protected:
  ~IEnumFloatEx() = default;
};
OX_DECLARE_IID(IEnumFloatEx, "{4236EDC0-23A0-11D3-80CA-00A0C9E26433}");
