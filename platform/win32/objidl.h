// Streams: ISequentialStream and IStream, a stream over a global memory block
// and a read-only stream over a copy of some bytes.
#pragma once

#include "platform/win32/globalmem.h"
#include "platform/win32/unknwn.h"

#ifndef STG_E_ACCESSDENIED
#define STG_E_ACCESSDENIED _HRESULT_TYPEDEF_(0x80030005L)
#endif
#ifndef STG_E_MEDIUMFULL
#define STG_E_MEDIUMFULL _HRESULT_TYPEDEF_(0x80030070L)
#endif

#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2
#define STATFLAG_DEFAULT 0
#define STATFLAG_NONAME 1
#define STGTY_STREAM 2
#define STGM_READ 0x00000000
#define STGM_WRITE 0x00000001
#define STGM_READWRITE 0x00000002

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
struct STATSTG {
  LPOLESTR pwcsName;  // freed with CoTaskMemFree; null with STATFLAG_NONAME
  DWORD type;
  ULARGE_INTEGER cbSize;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  DWORD grfMode;
  DWORD grfLocksSupported;
  CLSID clsid;
  DWORD grfStateBits;
  DWORD reserved;
};

struct ISequentialStream : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* read) = 0;
  virtual HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* written) = 0;

 protected:
  ~ISequentialStream() = default;
};
OX_DECLARE_IID(ISequentialStream, "{0C733A30-2A1C-11CE-ADE5-00AA0044773D}");

struct IStream : ISequentialStream {
  virtual HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) = 0;
  virtual HRESULT STDMETHODCALLTYPE CopyTo(IStream* to, ULARGE_INTEGER cb, ULARGE_INTEGER* read,
                                           ULARGE_INTEGER* written) = 0;
  virtual HRESULT STDMETHODCALLTYPE Commit(DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Revert() = 0;
  virtual HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type) = 0;
  virtual HRESULT STDMETHODCALLTYPE Stat(STATSTG* out, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IStream** out) = 0;

 protected:
  ~IStream() = default;
};
OX_DECLARE_IID(IStream, "{0000000C-0000-0000-C000-000000000046}");
using LPSTREAM = IStream*;

// A read-write stream over the block (a new one when null, which grows as
// written). With deleteOnRelease the last Release frees the block.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, LPSTREAM* out);
HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* out);
// A read-only stream over a copy of the bytes; null on failure.
IStream* SHCreateMemStream(const BYTE* data, UINT size);
