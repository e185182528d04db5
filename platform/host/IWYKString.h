// The shared string header interface of the host family. A rep made by any module
// crosses module boundaries as this interface and is destroyed by its maker.
#pragma once

#include "platform/win32/oleauto.h"

// Layout code of the native rep (32-byte header, then the characters).
#define WYK_STRINGREP_NATIVE 9

struct IAutoWYKString : IUnknown {
 protected:
  ~IAutoWYKString() = default;
};
OX_DECLARE_IID(IAutoWYKString, "{2D3B7EC5-BF24-11CF-97E6-00C0DF492697}");

// Slot order is binding: QueryInterface, AddRef, Release, then the operations
// below in order, then the destructor (which frees the narrow copy).
struct IWYKString : IAutoWYKString {
  virtual HRESULT STDMETHODCALLTYPE SetFromBSTR(BSTR text) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBSTR(BSTR* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsEmpty(VARIANT_BOOL* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetLength(int* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsEqual(IWYKString* other, VARIANT_BOOL* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsShared(VARIANT_BOOL* out) = 0;
  virtual int STDMETHODCALLTYPE GetTypeCode() = 0;
  virtual HRESULT STDMETHODCALLTYPE CopyTo(int byteCount, void* destination) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetLengthAndCharSize(int* count, int* charSize) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCapacity(int* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateNew(unsigned n, IWYKString** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetVariant(VARIANT* out) = 0;
  virtual int STDMETHODCALLTYPE Length() = 0;
  virtual HRESULT STDMETHODCALLTYPE Destroy() = 0;
  virtual HRESULT STDMETHODCALLTYPE Spare() = 0;
  virtual wchar_t* STDMETHODCALLTYPE GetChars() = 0;
  virtual ~IWYKString() = default;
};
OX_DECLARE_IID(IWYKString, "{3904AA0E-3E8D-11D1-997F-00C0DF492697}");
