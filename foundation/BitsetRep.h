// The rep of the shared bit set: the IWYKBitset table, the reference count, the
// word count and the fill word, followed in the same allocation by the words.
// Bit n lives in word n / 32 at bit position n mod 32; every word beyond the
// stored ones has the value of the fill word (0 or all ones), so the set of all
// bits is as cheap as the empty set. The layout is shared with the other
// modules of the host family (type code WYK_BITSETREP_NATIVE).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/host/IWYKBitset.h"

namespace WYK {

// Header fields after the table pointer.
struct BitsetFields {
  LONG refCount;            // interlocked only; a new rep starts at 0
  std::uint32_t wordCount;  // at least 2 in a rep of this module
  std::uint32_t fill;
};

inline constexpr std::size_t kBitsetFieldsOffset = 8;
inline constexpr std::size_t kBitsetWordsOffset = kBitsetFieldsOffset + sizeof(BitsetFields);

// Views of any native-layout rep (own or made by another module with type code 1).
inline BitsetFields& FieldsOf(IWYKBitset* rep) {
  return *reinterpret_cast<BitsetFields*>(reinterpret_cast<char*>(rep) + kBitsetFieldsOffset);
}
inline DWORD* WordsOf(IWYKBitset* rep) {
  return reinterpret_cast<DWORD*>(reinterpret_cast<char*>(rep) + kBitsetWordsOffset);
}

class BitsetRep final : public IWYKBitset {
 public:
  // Bit numbers are below kMaxBits, so no rep needs more than kMaxWords words;
  // a set arriving from another module is read up to that many.
  static constexpr std::uint32_t kMaxBits = 65536;
  static constexpr std::uint32_t kMaxWords = kMaxBits / 32;
  static constexpr DWORD kAllOnes = 0xFFFFFFFFu;

  // A new rep of max(words, 2) words (at most kMaxWords), every word and the
  // fill word set to fill; count 0. Allocation failure throws std::bad_alloc.
  static BitsetRep* Create(std::uint32_t words = 2, DWORD fill = 0);
  // A new rep (count 0) with the bits of any set: null gives the empty set, a
  // native-layout rep is copied directly, any other is read through its interface.
  static BitsetRep* CreateFrom(IWYKBitset* other);
  // True when `rep` was made by this module.
  static bool IsOwn(IWYKBitset* rep);
  // True when `rep` has the native layout (own, or type code 1).
  static bool IsNative(IWYKBitset* rep);

  // A new rep (count 0) of max(minimumWords, word count, 2) words: the stored
  // words copied, the added ones set to the fill word.
  BitsetRep* Clone(std::uint32_t minimumWords) const;
  // A new rep (count 0) with the same words and fill word.
  BitsetRep* Copy() const { return Clone(std::uint32_t{0}); }

  std::uint32_t WordCount() const { return m_fields.wordCount; }
  DWORD Fill() const { return m_fields.fill; }
  const DWORD* Words() const { return WordsOf(const_cast<BitsetRep*>(this)); }
  DWORD* Words() { return WordsOf(this); }
  LONG RefCount() const { return m_fields.refCount; }

  // Sets a bit that lies inside the stored words; false (and nothing written)
  // for a bit beyond them.
  bool SetStored(std::uint32_t bit);
  // Every bit: the fill word and every stored word all ones.
  void SetAll();

  // Frees the whole block (header and words).
  static void operator delete(void* block);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  int STDMETHODCALLTYPE GetTypeCode() override;
  HRESULT STDMETHODCALLTYPE Destroy() override;
  HRESULT STDMETHODCALLTYPE GetWordCount(int* count) override;
  HRESULT STDMETHODCALLTYPE GetWords(int n, DWORD* words, DWORD* fill) override;
  HRESULT STDMETHODCALLTYPE Clone(IWYKBitset** out) override;

 private:
  BitsetRep(std::uint32_t words, DWORD fill);
  ~BitsetRep() override = default;

  BitsetFields m_fields;
};

}  // namespace WYK
