/*
 * Supplies ParseBitsetText with the user's list separator and, when the caller gives no keyword,
 * the host's own word.
 */
#include "foundation/ParseBitset.h"

#include "foundation/LocaleInfo.h"
#include "foundation/ResourceString.h"

namespace WYK {

namespace {
constexpr unsigned kAllKeyword = 22033;

const String& HostAllKeyword() {
  // Loaded on the first call and then kept, so a later language change doesn't affect it.
  static const String keyword = [] {
    String s;
    LoadResourceString(s, nullptr, kAllKeyword, true);
    return s;
  }();
  return keyword;
}
}  // namespace

void ParseBitset(Bitset& out, const String& text, const String& keyword) {
  const String& word = keyword.IsEmpty() ? HostAllKeyword() : keyword;
  ParseBitsetText(out, text.CStr(), word.CStr(), LocaleInfo::Get().listSeparator);
}

}  // namespace WYK
