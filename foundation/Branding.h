// Branding substitution: the host family's shared texts name products by
// upper-case placeholder words, replaced by the product names when loaded.
#pragma once

#include <utility>
#include <vector>

#include "foundation/WYKString.h"

namespace WYK {

// Ordered (pattern, replacement) pairs. A longer pattern stands before a shorter
// one it contains, so that it is replaced whole first.
class BrandingTable {
 public:
  using Pair = std::pair<String, String>;

  explicit BrandingTable(std::vector<Pair> pairs) : m_pairs(std::move(pairs)) {}

  // The module's table, built on first use and kept until the module unloads.
  static const BrandingTable& Instance();

  // Replaces every case-sensitive occurrence of each pattern, pair by pair; the
  // search goes on after each inserted replacement, never inside it.
  void Apply(String& text) const;

  const std::vector<Pair>& Pairs() const { return m_pairs; }

 private:
  std::vector<Pair> m_pairs;
};

}  // namespace WYK
