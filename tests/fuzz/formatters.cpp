// The bit-set parser and the formatters. The parser is checked against the
// grammar it documents; FormatMessageW answers the same text whether it
// allocates or fills a buffer, and hands out no buffer when it answers 0; the
// positional formatter puts out no more than its format and its arguments.
//
// Input: one byte that picks the surface, then the text, two bytes a
// character (up to the first U+0000).
#include <cstdint>
#include <cwctype>
#include <string>
#include <vector>

#include "foundation/BitsetRep.h"
#include "foundation/FormatStream.h"
#include "foundation/ParseBitset.h"
#include "platform/win32/formatmessage.h"
#include "platform/win32/localalloc.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

constexpr std::uint32_t kMaxBits = WYK::BitsetRep::kMaxBits;

// The list grammar of ParseBitsetText, read directly: the bits it names.
std::vector<std::uint32_t> ExpectedBits(const std::wstring& text, const std::wstring& separator) {
  std::vector<std::uint32_t> bits;
  std::size_t at = 0;
  // A number at `from`: its bit and the position after it, or false.
  auto number = [&](std::size_t from, std::uint32_t* bit, std::size_t* end) {
    std::size_t i = from;
    std::uint64_t value = 0;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
      value = value * 10 + std::uint64_t(text[i] - L'0');
      if (value > kMaxBits) return false;
      ++i;
    }
    if (i == from) return false;
    *bit = value == 0 ? 1u : std::uint32_t(value - 1);
    *end = i;
    return true;
  };
  auto item = [&](std::size_t from, std::size_t* end) {
    std::uint32_t a = 0, b = 0;
    std::size_t afterA = 0, afterB = 0;
    if (!number(from, &a, &afterA)) return false;
    if (afterA < text.size() && text[afterA] == L'-' && number(afterA + 1, &b, &afterB)) {
      bits.push_back(a);
      bits.push_back(b);
      for (std::uint32_t bit = a + 1; bit < b; ++bit) bits.push_back(bit);
      *end = afterB;
    } else {
      bits.push_back(a);
      *end = afterA;
    }
    return true;
  };
  std::size_t end = 0;
  if (!item(at, &end)) return bits;
  at = end;
  while (text.compare(at, separator.size(), separator) == 0 && item(at + separator.size(), &end)) at = end;
  return bits;
}

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = wchar_t(std::towlower(wint_t(c)));
  return s;
}

void Bitsets(const std::wstring& text, std::uint8_t pick) {
  static const wchar_t* const kSeparators[] = {L",", L";", L" ; ", L"--"};
  static const wchar_t* const kKeywords[] = {L"all", L"", L"ALLE", L"-"};
  const std::wstring separator = kSeparators[pick & 3];
  const std::wstring keyword = kKeywords[(pick >> 2) & 3];
  WYK::Bitset set;
  WYK::ParseBitsetText(set, text.c_str(), keyword.c_str(), separator.c_str());
  if (!keyword.empty() && Lower(text).find(Lower(keyword)) != std::wstring::npos) {
    FUZZ_CHECK(set.Test(0) && set.Test(kMaxBits - 1));
    return;
  }
  // Word by word: what the set stores, then its fill.
  std::vector<DWORD> want(kMaxBits / 32, 0);
  for (std::uint32_t bit : ExpectedBits(text, separator)) want[bit / 32] |= DWORD(1) << (bit % 32);
  int count = 0;
  std::vector<DWORD> words;
  DWORD fill = 0;
  if (IWYKBitset* rep = set.Rep()) {
    FUZZ_CHECK(SUCCEEDED(rep->GetWordCount(&count)) && count >= 0 && std::uint32_t(count) <= kMaxBits / 32);
    words.resize(std::size_t(count) + 1);
    FUZZ_CHECK(SUCCEEDED(rep->GetWords(count, words.data(), &fill)));
  }
  for (std::size_t w = 0; w < want.size(); ++w) FUZZ_CHECK((w < std::size_t(count) ? words[w] : fill) == want[w]);
}

void Messages(const std::wstring& format, std::uint8_t pick) {
  static const wchar_t* const kTexts[] = {L"file.txt", L"", L"%1 %2", L"\u00B0C"};
  DWORD_PTR args[99];
  for (int i = 0; i < 99; ++i) args[i] = reinterpret_cast<DWORD_PTR>(kTexts[i % 4]);
  const DWORD flags = FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY |
                      ((pick & 1) ? FORMAT_MESSAGE_IGNORE_INSERTS : 0) | ((pick & 2) ? FORMAT_MESSAGE_MAX_WIDTH_MASK : 0);
  std::vector<wchar_t> buffer(4096, L'#');
  const DWORD filled = FormatMessageW(flags, format.c_str(), 0, 0, buffer.data(), DWORD(buffer.size()),
                                      reinterpret_cast<va_list*>(args));
  if (filled) FUZZ_CHECK(filled < buffer.size() && buffer[filled] == L'\0');
  LPWSTR allocated = reinterpret_cast<LPWSTR>(&buffer);  // anything but null before the call
  const DWORD n = FormatMessageW(flags | FORMAT_MESSAGE_ALLOCATE_BUFFER, format.c_str(), 0, 0,
                                 reinterpret_cast<LPWSTR>(&allocated), 0, reinterpret_cast<va_list*>(args));
  if (n == 0) {
    FUZZ_CHECK(allocated == nullptr);
    return;
  }
  FUZZ_CHECK(allocated != nullptr && allocated[n] == L'\0');
  if (filled) FUZZ_CHECK(std::wstring(allocated, n) == std::wstring(buffer.data(), filled));
  LocalFree(allocated);
}

void Positional(const std::wstring& format, std::uint8_t pick) {
  WYK::OFormatStringStream f(WYK::String(format.c_str()));
  std::size_t streamed = 0;
  const int args = pick % 24;
  for (int i = 0; i < args; ++i) {
    const std::wstring arg = std::to_wstring(i * 37) + L"x";
    f << arg.c_str();
    f.NextArg();
    streamed += arg.size();
  }
  const WYK::String out = f.str();
  FUZZ_CHECK(std::size_t(out.GetLength()) <= format.size() + streamed * WYK::OFormatStream::kMaxPlaceholders);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::wstring text;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    const wchar_t c = wchar_t(data[i] | (data[i + 1] << 8));
    if (c == 0) break;
    text += c;
  }
  const std::uint8_t pick = data[0];
  switch (pick % 3) {
    case 0: Bitsets(text, std::uint8_t(pick / 3)); break;
    case 1: Messages(text, std::uint8_t(pick / 3)); break;
    default: Positional(text, std::uint8_t(pick / 3)); break;
  }
  return 0;
}
