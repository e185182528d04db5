// Reading a bit set from its 1-based text form: numbers and ranges ("1-3")
// separated by the user's list separator, or a keyword for every bit.
#pragma once

#include "foundation/Bitset.h"
#include "foundation/WYKString.h"

namespace WYK {

// out := the set the text names. When the lower-case text contains the
// lower-case keyword anywhere, every bit; otherwise the list
//   list := item (separator item)*,  item := number "-" number | number
// read from the start, without skipping white space, up to the first
// character that does not fit (what was read stays). Number n is bit |n - 1|;
// a range sets both ends and every bit between them when the first is below
// the second. A number above BitsetRep::kMaxBits ends the list like a
// character that does not fit. An empty keyword never matches.
void ParseBitsetText(Bitset& out, const wchar_t* text, const wchar_t* keyword, const wchar_t* separator);

// The same with the user's list separator (LocaleInfo); an empty keyword is
// the host's word for all (string 22033).
void ParseBitset(Bitset& out, const String& text, const String& keyword);

}  // namespace WYK
