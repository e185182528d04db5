/*
 * Builds a fixed substitution table and applies it in place, one whole pass over the text per
 * pair, so a later pattern can also match text that an earlier pair inserted.
 */
#include "foundation/Branding.h"

#include <string_view>

namespace WYK {

namespace {
std::wstring_view View(const String& s) { return std::wstring_view(s.CStr(), std::size_t(s.GetLength())); }
}  // namespace

const BrandingTable& BrandingTable::Instance() {
  static const BrandingTable table({
      {String(L"TARVIKFORWINDOWS"), String(L"Sovrena")},
      {String(L"TARVIK"), String(L"Sovrena")},
      {String(L"AMBREL"), String(L"Ambrel")},
      {String(L"OEM"), String(L"Kestrane")},
  });
  return table;
}

void BrandingTable::Apply(String& text) const {
  if (text.IsEmpty()) return;
  for (const Pair& pair : m_pairs) {
    std::size_t patternLength = std::size_t(pair.first.GetLength());
    std::size_t replacementLength = std::size_t(pair.second.GetLength());
    if (patternLength == 0) continue;
    std::size_t from = 0;
    for (;;) {
      std::size_t at = View(text).find(View(pair.first), from);
      if (at == std::wstring_view::npos) break;
      text.Replace(unsigned(at), unsigned(patternLength), pair.second);
      // For "OEM OEM" the first hit leaves "Kestrane OEM" and from = 0 + 8, so the next search
      // finds position 9.
      from = at + replacementLength;
    }
  }
}

}  // namespace WYK
