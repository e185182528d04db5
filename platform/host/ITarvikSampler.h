// The host's sampling object of a recording document. It also answers ISubject:
// observers hear of sampling starting and stopping.
#pragma once

#include "platform/win32/unknwn.h"

struct ITarvikSampler : IUnknown {
  // *state: non-zero while the host can sample (hardware present, not sampling).
  virtual HRESULT STDMETHODCALLTYPE GetState(DWORD reserved, int* state) = 0;
  // *sampling: non-zero while a sampling run is in progress.
  virtual HRESULT STDMETHODCALLTYPE IsSampling(int* sampling) = 0;

 protected:
  ~ITarvikSampler() = default;
};
// The record of the sampler's sampling event (id: class number of
// {4EC14960-9464-11D2-B7E7-008048C36FE8} << 16 | 0): non-zero once the host
// records, 0 when it stopped.
struct TarvikSamplingEventRecord {
  int sampling;
};

OX_DECLARE_IID(ITarvikSampler, "{864B2DE5-3F7F-11D1-9981-00C0DF492697}");
