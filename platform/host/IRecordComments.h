// The comments of a recording, enumerated per channel over a range.
#pragma once

#include "platform/host/IRecordComment.h"
#include "platform/host/IRecordData.h"

struct IEnumComments : IUnknown {
  // Copies up to count comments (one reference each) to out, reading no further
  // than limit; *fetched receives how many were copied, 0 at the end.
  virtual HRESULT STDMETHODCALLTYPE Next(int count, IRecordComment** out, int limit, int* fetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;

 protected:
  ~IEnumComments() = default;
};
OX_DECLARE_IID(IEnumComments, "{7C2E51A9-0B43-4D8E-9F16-3A5D8C72E0B4}");

struct IRecordComments : IUnknown {
  // The comments of a channel from start to the end offset in start's block.
  virtual HRESULT STDMETHODCALLTYPE EnumComments(DWORD flags, int channel, RecordPosition start, int end,
                                                 DWORD options, IEnumComments** out) = 0;

 protected:
  ~IRecordComments() = default;
};
OX_DECLARE_IID(IRecordComments, "{E4A0963B-58D1-4C7F-A2B5-16F9D3E8C047}");
