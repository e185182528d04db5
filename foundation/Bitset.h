// WYK::Bitset: a shareable set of non-negative bit numbers, held as one
// reference to a native-layout rep (see BitsetRep.h). Copies share the rep;
// reps are never changed once shared.
#pragma once

#include <cstdint>

#include "foundation/BitsetRep.h"

namespace WYK {

class Bitset {
 public:
  // The empty set (no rep).
  Bitset() = default;
  // Shares a native-layout rep (adds a reference); any other set is copied.
  explicit Bitset(IWYKBitset* rep);
  Bitset(const Bitset& other);
  Bitset(Bitset&& other) noexcept;
  Bitset& operator=(const Bitset& other);
  Bitset& operator=(Bitset&& other) noexcept;
  ~Bitset() { Release(); }

  // Lowers the rep's count; at zero the rep is destroyed (by the module that
  // made it). The set is empty afterwards.
  void Release();

  // Bit n of the stored words, or the fill word's bit beyond them.
  bool Test(std::uint32_t n) const;
  // No bit set, whatever the word count.
  bool IsEmpty() const;

  // Borrowed; null for a set that never had a rep.
  IWYKBitset* Rep() const { return m_rep; }

 private:
  IWYKBitset* m_rep = nullptr;  // native layout, one reference
};

}  // namespace WYK
