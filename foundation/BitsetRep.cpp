/*
 * Builds, copies and frees variable-length bit set blocks. The copy paths all end in Create: Clone
 * copies or widens a rep of this class, while CreateFrom also takes in sets of other classes. New
 * reps start at count 0, so a caller adds a reference before Release can balance it; Destroy
 * instead frees a rep whose count is 0.
 */
#include "foundation/BitsetRep.h"

#include <algorithm>
#include <new>

#include "platform/atl/atlcom.h"
#include "platform/win32/interlocked.h"

namespace WYK {

namespace {
std::uint32_t BoundedWords(std::uint64_t words) {
  return std::uint32_t(std::clamp<std::uint64_t>(words, 2, BitsetRep::kMaxWords));
}
}  // namespace

BitsetRep::BitsetRep(std::uint32_t words, DWORD fill) : m_fields{0, words, fill} {}

BitsetRep* BitsetRep::Create(std::uint32_t words, DWORD fill) {
  words = BoundedWords(words);
  // The header ends at byte 20, so two words need 20 + 8 = 28 bytes.
  void* block = ::operator new(kBitsetWordsOffset + sizeof(DWORD) * std::size_t(words));
  auto* rep = new (block) BitsetRep(words, fill);
  std::fill_n(rep->Words(), words, fill);
  return rep;
}

void BitsetRep::operator delete(void* block) { ::operator delete(block); }

bool BitsetRep::IsOwn(IWYKBitset* rep) { return rep && dynamic_cast<BitsetRep*>(rep) != nullptr; }

bool BitsetRep::IsNative(IWYKBitset* rep) {
  return rep && (IsOwn(rep) || rep->GetTypeCode() == WYK_BITSETREP_NATIVE);
}

BitsetRep* BitsetRep::CreateFrom(IWYKBitset* other) {
  if (!other) return Create();
  if (IsOwn(other)) return static_cast<BitsetRep*>(other)->Copy();
  if (other->GetTypeCode() == WYK_BITSETREP_NATIVE) {
    // Read in place; a word count beyond what any set of ours holds is cut.
    const BitsetFields& f = FieldsOf(other);
    const std::uint32_t stored = std::min(f.wordCount, kMaxWords);
    BitsetRep* rep = Create(stored, f.fill);
    std::copy_n(WordsOf(other), stored, rep->Words());
    return rep;
  }
  int count = 0;
  if (FAILED(other->GetWordCount(&count))) count = 0;
  const std::uint32_t reported = std::uint32_t(std::clamp<std::int64_t>(count, 0, kMaxWords));
  BitsetRep* rep = Create(reported, 0);
  // Create raises the size to at least 2, so n can exceed the reported count: for a set reporting
  // 1 word, n is 2 and the second word is set from the fill word afterwards.
  const std::uint32_t n = rep->WordCount();
  DWORD fill = 0;
  if (FAILED(other->GetWords(int(n), rep->Words(), &fill))) {
    // A failed read may already have written some words, so they are zeroed; with the rep's fill
    // word still 0, the result is the empty set.
    std::fill_n(rep->Words(), n, 0u);
    return rep;
  }
  // Words the other set did not have take its fill word.
  std::fill(rep->Words() + std::min(reported, n), rep->Words() + n, fill);
  rep->m_fields.fill = fill;
  return rep;
}

BitsetRep* BitsetRep::Clone(std::uint32_t minimumWords) const {
  const std::uint32_t words = BoundedWords(std::max(minimumWords, WordCount()));
  BitsetRep* rep = Create(words, Fill());
  std::copy_n(Words(), std::min(words, WordCount()), rep->Words());
  return rep;
}

bool BitsetRep::SetStored(std::uint32_t bit) {
  const std::uint32_t word = bit / 32;
  if (word >= WordCount()) return false;
  Words()[word] |= DWORD(1) << (bit % 32);
  return true;
}

void BitsetRep::SetAll() {
  m_fields.fill = kAllOnes;
  std::fill_n(Words(), WordCount(), kAllOnes);
}

HRESULT BitsetRep::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == uuidof<IUnknown>() || riid == uuidof<IWYKBitset>()) {
    *ppv = static_cast<IWYKBitset*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG BitsetRep::AddRef() { return ULONG(InterlockedIncrement(&m_fields.refCount)); }

ULONG BitsetRep::Release() {
  const LONG n = InterlockedDecrement(&m_fields.refCount);
  if (n == 0) {
    // Parks the count at ATL's destroying value, so that a paired AddRef and Release during
    // destruction doesn't bring it back to 0 and delete twice.
    m_fields.refCount = ATL::kDestroyingRefCount;
    delete this;
  }
  return ULONG(n);
}

int BitsetRep::GetTypeCode() { return WYK_BITSETREP_NATIVE; }

HRESULT BitsetRep::Destroy() {
  // Exchanging 0 for 0 changes nothing and serves as an atomic read of the count; a rep still
  // referenced is left alone.
  if (InterlockedCompareExchange(&m_fields.refCount, 0, 0) != 0) return E_FAIL;
  m_fields.refCount = ATL::kDestroyingRefCount;
  delete this;
  return S_OK;
}

HRESULT BitsetRep::GetWordCount(int* count) {
  if (!count) return E_INVALIDARG;
  *count = int(WordCount());
  return S_OK;
}

HRESULT BitsetRep::GetWords(int n, DWORD* words, DWORD* fill) {
  if (n < 0 || !words || !fill) return E_INVALIDARG;
  *fill = Fill();
  // A short buffer gets the first n words and S_FALSE; in a longer one the extra entries stay
  // untouched, which is why CreateFrom fills them itself.
  const std::uint32_t copied = std::min(std::uint32_t(n), WordCount());
  std::copy_n(Words(), copied, words);
  return copied < WordCount() ? S_FALSE : S_OK;
}

HRESULT BitsetRep::Clone(IWYKBitset** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Allocation failure becomes an HRESULT here, so the exception doesn't cross the interface.
  try {
    BitsetRep* rep = Copy();
    rep->AddRef();
    *out = rep;
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace WYK
