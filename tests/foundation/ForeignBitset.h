// Bit sets made by other modules: one read through its interface only, one
// with the native layout. Both count Destroy and never delete themselves.
#pragma once

#include <algorithm>
#include <vector>

#include "foundation/BitsetRep.h"

namespace testfakes {

// A set with its own layout (type code 7).
class ForeignBitset final : public IWYKBitset {
 public:
  ForeignBitset(std::vector<DWORD> words, DWORD fill) : words(std::move(words)), fill(fill) {}

  std::vector<DWORD> words;
  DWORD fill;
  // What GetWordCount reports, when set; else the real count.
  bool reportCount = false;
  int reportedCount = 0;
  HRESULT wordsResult = S_OK;
  int askedWords = -1;
  LONG refs = 1;
  int destroys = 0;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
  int STDMETHODCALLTYPE GetTypeCode() override { return 7; }
  HRESULT STDMETHODCALLTYPE Destroy() override {
    ++destroys;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetWordCount(int* count) override {
    *count = reportCount ? reportedCount : int(words.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetWords(int n, DWORD* dst, DWORD* f) override {
    askedWords = n;
    if (FAILED(wordsResult)) return wordsResult;
    *f = fill;
    const int copied = std::min(n, int(words.size()));
    std::copy_n(words.begin(), copied, dst);
    return copied < int(words.size()) ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IWYKBitset**) override { return E_NOTIMPL; }
};

// A set of another module with the native layout: fields right after the
// table pointer, then the words.
struct NativeForeignBitset final : IWYKBitset {
  WYK::BitsetFields fields;
  DWORD words[3];
  int destroys = 0;

  NativeForeignBitset(LONG count, std::uint32_t wordCount, DWORD fill, DWORD w0, DWORD w1, DWORD w2)
      : fields{count, wordCount, fill}, words{w0, w1, w2} {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++fields.refCount); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--fields.refCount); }
  int STDMETHODCALLTYPE GetTypeCode() override { return WYK_BITSETREP_NATIVE; }
  HRESULT STDMETHODCALLTYPE Destroy() override {
    ++destroys;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetWordCount(int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetWords(int, DWORD*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Clone(IWYKBitset**) override { return E_NOTIMPL; }
};

}  // namespace testfakes
