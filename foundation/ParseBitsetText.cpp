#include <cwchar>
#include <cwctype>
#include <string>

// g++ 12 reports a use after free inside the grammar's shared helper once it is
// inlined here (a false positive of the inliner's view of boost::shared_ptr).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#include <boost/spirit/include/classic_core.hpp>
#pragma GCC diagnostic pop

#include "foundation/ParseBitset.h"

namespace WYK {

namespace {

namespace sc = boost::spirit::classic;

// The private rep being filled, and the last two bit numbers read (the ends of
// a range).
struct BitsetParseState {
  BitsetRep* rep = nullptr;  // owned
  std::uint32_t previousBit = 0;
  std::uint32_t lastBit = 0;

  BitsetParseState() : rep(BitsetRep::Create()) {}
  ~BitsetParseState() { rep->Destroy(); }
  BitsetParseState(const BitsetParseState&) = delete;
  BitsetParseState& operator=(const BitsetParseState&) = delete;
};

// On every number: the 1-based number n sets bit |n - 1|.
struct set_bitpos {
  BitsetParseState* state;
  void operator()(unsigned n) const {
    const std::uint32_t bit = n == 0 ? 1u : n - 1u;
    BitsetRep*& rep = state->rep;
    if (bit / 32 >= rep->WordCount() && rep->Fill() != BitsetRep::kAllOnes) {
      BitsetRep* bigger = rep->Clone(bit / 32 + 1);
      rep->Destroy();
      rep = bigger;
    }
    rep->SetStored(bit);  // beyond the words of an all-ones fill: already set
    state->previousBit = state->lastBit;
    state->lastBit = bit;
  }
};

// On a whole range a-b, after both ends are set: the bits strictly between.
struct set_range {
  BitsetParseState* state;
  template <class Iterator>
  void operator()(Iterator, Iterator) const {
    for (std::uint32_t bit = state->previousBit + 1; bit < state->lastBit; ++bit) state->rep->SetStored(bit);
  }
};

struct bitsetparser : sc::grammar<bitsetparser> {
  bitsetparser(BitsetParseState& state, const wchar_t* separator) : state(&state), separator(separator) {}

  template <class ScannerT>
  struct definition {
    explicit definition(const bitsetparser& self) {
      number = sc::max_limit_d(unsigned(BitsetRep::kMaxBits))[sc::uint_p][set_bitpos{self.state}];
      range = (number >> sc::ch_p(L'-') >> number)[set_range{self.state}];
      item = range | number;
      list = item >> *(sc::str_p(self.separator) >> item);
    }
    sc::rule<ScannerT> number, range, item, list;
    const sc::rule<ScannerT>& start() const { return list; }
  };

  BitsetParseState* state;
  const wchar_t* separator;
};

std::wstring Lower(const wchar_t* text) {
  std::wstring s(text ? text : L"");
  for (wchar_t& c : s) c = wchar_t(std::towlower(wint_t(c)));
  return s;
}

}  // namespace

void ParseBitsetText(Bitset& out, const wchar_t* text, const wchar_t* keyword, const wchar_t* separator) {
  if (!text) text = L"";
  const std::wstring lowerKeyword = Lower(keyword);
  BitsetParseState state;
  if (!lowerKeyword.empty() && Lower(text).find(lowerKeyword) != std::wstring::npos) {
    state.rep->SetAll();
  } else {
    const wchar_t* first = text;
    const wchar_t* last = text + std::wcslen(text);
    sc::parse(first, last, bitsetparser(state, separator ? separator : L""));
  }
  out = Bitset(state.rep->Copy());
}

}  // namespace WYK
