// The version block. Each node is: a 16-bit total length in bytes (rounded up to
// 4), a 16-bit value length (characters with the terminator for a text, bytes
// otherwise), a 16-bit type (1 text, 0 binary), 16 bits of padding; then the key
// as wchar_t with a terminator; padding to 4; the value; padding to 4; the
// children. The root is "VS_VERSION_INFO" with the fixed file information (13
// 32-bit words, signature 0xFEEF04BD) as its value.
#pragma once

#include "tools/rc/script.h"

namespace oxrc {
class Parser;
Resource ParseVersionInfo(Parser& p, std::uint16_t& language);
}
