// A string-table block: 16 entries, each a length and that many characters, no
// terminator. The characters are wchar_t (4 bytes on this platform) and the length
// is stored as a 16-bit count in one wchar_t slot.
#pragma once

#include "tools/rc/script.h"

namespace oxrc {
Resource BuildStringBlock(std::uint16_t language, std::uint16_t block, const std::vector<std::u32string>& texts);
}
