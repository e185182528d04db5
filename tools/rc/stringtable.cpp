/*
 * Packs one block of 16 texts into a string resource; a missing or empty text still writes its
 * zero length, so later entries keep their position.
 */
#include "tools/rc/stringtable.h"

namespace oxrc {

Resource BuildStringBlock(std::uint16_t language, std::uint16_t block, const std::vector<std::u32string>& texts) {
  Resource r;
  r.type.number = kRtString;
  r.name.number = block;
  r.language = language;
  for (std::size_t i = 0; i < 16; ++i) {
    const std::u32string& t = i < texts.size() ? texts[i] : std::u32string();
    Append<wchar_t>(r.data, static_cast<wchar_t>(t.size() & 0xFFFF));
    for (char32_t c : t) Append<wchar_t>(r.data, static_cast<wchar_t>(c));
  }
  return r;
}

}  // namespace oxrc
