/*
 * Implements handles to shared, reference-counted reps: copying raises the count, moving hands the
 * pointer over, and Release gives the reference back. Queries take a null rep as the empty set.
 */
#include "foundation/Bitset.h"

#include <utility>

#include "platform/win32/interlocked.h"

namespace WYK {

namespace {
void Share(IWYKBitset* rep) {
  if (rep) InterlockedIncrement(&FieldsOf(rep).refCount);
}
}  // namespace

Bitset::Bitset(IWYKBitset* rep) {
  if (!rep) return;
  // CreateFrom returns a rep with count 0; the Share below supplies its first reference.
  if (!BitsetRep::IsNative(rep)) rep = BitsetRep::CreateFrom(rep);
  Share(rep);
  m_rep = rep;
}

Bitset::Bitset(const Bitset& other) : m_rep(other.m_rep) { Share(m_rep); }

Bitset::Bitset(Bitset&& other) noexcept : m_rep(std::exchange(other.m_rep, nullptr)) {}

Bitset& Bitset::operator=(const Bitset& other) {
  IWYKBitset* rep = other.m_rep;  // other may be this set
  // Sharing comes before releasing for self-assignment: a sole reference goes 1, 2, 1, while the
  // reverse order would reach 0 and destroy the rep still in use.
  Share(rep);
  Release();
  m_rep = rep;
  return *this;
}

Bitset& Bitset::operator=(Bitset&& other) noexcept {
  if (this != &other) {
    Release();
    m_rep = std::exchange(other.m_rep, nullptr);
  }
  return *this;
}

void Bitset::Release() {
  IWYKBitset* rep = std::exchange(m_rep, nullptr);
  if (!rep) return;
  // Destroy deletes a rep only while its count is still 0; a rep of another
  // module is deleted by its maker.
  if (InterlockedDecrement(&FieldsOf(rep).refCount) == 0) rep->Destroy();
}

bool Bitset::Test(std::uint32_t n) const {
  if (!m_rep) return false;
  const BitsetFields& f = FieldsOf(m_rep);
  const std::uint32_t word = n / 32;
  // With two stored words, bit 70 falls in word 2, past the end, so bit 6 of the fill word
  // answers.
  const DWORD w = word < f.wordCount ? WordsOf(m_rep)[word] : f.fill;
  return (w >> (n % 32)) & 1u;
}

bool Bitset::IsEmpty() const {
  if (!m_rep) return true;
  const BitsetFields& f = FieldsOf(m_rep);
  if (f.fill != 0) return false;
  const DWORD* words = WordsOf(m_rep);
  for (std::uint32_t i = 0; i < f.wordCount; ++i)
    if (words[i] != 0) return false;
  return true;
}

}  // namespace WYK
