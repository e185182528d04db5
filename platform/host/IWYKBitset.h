// The shared bit-set interface of the host family. A set made by any module
// crosses module boundaries as this interface and is destroyed by its maker.
#pragma once

#include "platform/win32/unknwn.h"

// Layout code of the native rep: count, word count, fill word, then the words.
#define WYK_BITSETREP_NATIVE 1

// Slot order is binding: QueryInterface, AddRef, Release, the operations below
// in order, then the destructor.
struct IWYKBitset : IUnknown {
  virtual int STDMETHODCALLTYPE GetTypeCode() = 0;
  // Deletes the set when no reference is left; E_FAIL otherwise.
  virtual HRESULT STDMETHODCALLTYPE Destroy() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetWordCount(int* count) = 0;
  // Writes the fill word (the value of every word beyond the stored ones) and
  // copies min(n, word count) words; S_FALSE when fewer than all were copied.
  virtual HRESULT STDMETHODCALLTYPE GetWords(int n, DWORD* words, DWORD* fill) = 0;
  // *out receives a new set with the same bits (one reference).
  virtual HRESULT STDMETHODCALLTYPE Clone(IWYKBitset** out) = 0;
  virtual ~IWYKBitset() = default;
};
OX_DECLARE_IID(IWYKBitset, "{0ED42EEC-5E8E-4D50-83DA-BCD139B6BB40}");
