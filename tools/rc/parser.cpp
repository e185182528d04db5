/*
 * Walks the lexer's token list with a single cursor, pos_, and turns statements into resources by
 * recursive descent. Parse picks a handler by keyword, and the handlers for dialogs, menus and
 * version blocks move the same cursor through the public methods. Finished resources collect in
 * out_ in script order, except strings, which gather in strings_ and are built into blocks only
 * after the last statement. Errors are thrown with a token's place, and nothing resumes after one.
 */
#include "tools/rc/parser.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "tools/rc/dialog.h"
#include "tools/rc/stringtable.h"
#include "tools/rc/versioninfo.h"

namespace oxrc {

namespace {
// The casts to unsigned char are needed because toupper is undefined for negative char values.
bool EqualNoCase(const std::string& a, const char* b) {
  std::size_t n = std::char_traits<char>::length(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
const char* const kMemoryFlags[] = {"DISCARDABLE", "PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED", "PURE", "IMPURE",
                                    "SHARED", "NONSHARED"};
}  // namespace

// tokens_ is a reference into the lexer, so the lexer must outlive the parser.
Parser::Parser(const Lexer& lexer, std::filesystem::path scriptDir)
    : tokens_(lexer.Tokens()), scriptDir_(std::move(scriptDir)) {}

// Looking past the end gives the last token again, so lookahead needs no bounds check. The list
// must hold at least one token, or size() - 1 would wrap.
const Token& Parser::Peek(std::size_t ahead) const {
  std::size_t i = std::min(pos_ + ahead, tokens_.size() - 1);
  return tokens_[i];
}
const Token& Parser::Next() {
  const Token& t = Peek();
  // The cursor stops on the last token, so further calls keep returning it.
  if (pos_ < tokens_.size() - 1) ++pos_;
  return t;
}
bool Parser::IsWord(const char* word, std::size_t ahead) const {
  const Token& t = Peek(ahead);
  return t.kind == Tok::Ident && EqualNoCase(t.text, word);
}
bool Parser::IsPunct(char c, std::size_t ahead) const {
  const Token& t = Peek(ahead);
  return t.kind == Tok::Punct && t.text[0] == c;
}
void Parser::Fail(const std::string& what) const { throw Error(Peek().where + ": " + what); }

namespace {
constexpr int kMaxNesting = 200;
}

// The check comes before the increment: when Fail throws here the destructor does not run, so the
// count stays balanced.
Parser::Nest::Nest(Parser& p) : p_(p) {
  if (p_.nesting_ >= kMaxNesting) p_.Fail("nested too deeply");
  ++p_.nesting_;
}

long long Parser::Add(long long a, long long b) const {
  long long v = 0;
  if (__builtin_add_overflow(a, b, &v)) Fail("number out of range in expression");
  return v;
}
long long Parser::Subtract(long long a, long long b) const {
  long long v = 0;
  if (__builtin_sub_overflow(a, b, &v)) Fail("number out of range in expression");
  return v;
}
// Going through Subtract makes the smallest long long fail as out of range, where a plain minus
// would overflow.
long long Parser::Negate(long long a) const { return Subtract(0, a); }
void Parser::ExpectPunct(char c) {
  if (!IsPunct(c)) Fail(std::string("expected '") + c + "'");
  Next();
}
bool Parser::EatComma() {
  if (!IsPunct(',')) return false;
  Next();
  return true;
}
void Parser::ExpectBegin() {
  if (IsWord("BEGIN") || IsPunct('{')) {
    Next();
    return;
  }
  Fail("expected BEGIN");
}
bool Parser::AtEnd() {
  if (IsWord("END") || IsPunct('}')) {
    Next();
    return true;
  }
  if (Peek().kind == Tok::End) Fail("missing END");
  return false;
}

// Each recursion holds a Nest, so long runs of parentheses or unary signs hit the limit before
// they exhaust the stack. A unary operator takes just the next primary: -1 + 5 is 4.
long long Parser::Primary() {
  Nest nest(*this);
  if (IsPunct('(')) {
    Next();
    long long v = Expression();
    ExpectPunct(')');
    return v;
  }
  if (IsPunct('-')) {
    Next();
    return Negate(Primary());
  }
  if (IsPunct('~') || IsWord("NOT")) {
    Next();
    return ~Primary();
  }
  if (Peek().kind != Tok::Number) Fail("expected a number, found '" + Peek().text + "'");
  return Next().number;
}

// Operators have equal precedence and apply left to right, unlike C: 1 | 1 + 1 gives 2 here, not
// 3. A comma ends the expression, which lets callers read lists.
long long Parser::Expression() {
  long long v = Primary();
  for (;;) {
    if (IsPunct('|')) {
      Next();
      v |= Primary();
    } else if (IsPunct('&')) {
      Next();
      v &= Primary();
    } else if (IsPunct('+')) {
      Next();
      v = Add(v, Primary());
    } else if (IsPunct('-')) {
      Next();
      v = Subtract(v, Primary());
    } else {
      return v;
    }
  }
}

std::u32string Parser::StringValue() {
  if (Peek().kind != Tok::String) Fail("expected a string");
  std::u32string s;
  while (Peek().kind == Tok::String) s += Next().str;
  return s;
}

Id Parser::NameOrNumber() {
  Id id;
  const Token& t = Peek();
  if (t.kind == Tok::Number || IsPunct('(') || IsPunct('-')) {
    // A numeric id may be a whole expression, so the range is checked on the result, before the
    // cast to 16 bits could cut it.
    long long v = Expression();
    if (v < 0 || v > 0xFFFF) Fail("resource id out of range");
    id.number = static_cast<std::uint16_t>(v);
    return id;
  }
  if (t.kind == Tok::Ident || t.kind == Tok::String) {
    std::u32string text;
    if (t.kind == Tok::String) text = t.str;
    else
      for (char c : t.text) text += char32_t(static_cast<unsigned char>(c));
    Next();
    id.isNumber = false;
    // Only ASCII letters are raised to upper case; other characters stay as written.
    for (auto& c : text)
      if (c < 0x80) c = char32_t(std::toupper(static_cast<int>(c)));
    id.text = text;
    return id;
  }
  Fail("expected a name or number");
}

// Reads these statements in any order and number until another token comes. The argument changes
// only on LANGUAGE; the other values and the memory flags are read and dropped.
void Parser::OptionalStatements(std::uint16_t& language) {
  for (;;) {
    if (IsWord("LANGUAGE")) {
      Next();
      long long primary = Expression();
      if (!EatComma()) Fail("expected ',' in LANGUAGE");
      long long sub = Expression();
      // The sublanguage fills the upper 6 bits and the primary language the lower 10: LANGUAGE 9,
      // 1 gives (1 << 10) | 9 = 0x0409.
      language = static_cast<std::uint16_t>(((sub & 0x3F) << 10) | (primary & 0x3FF));
    } else if (IsWord("CHARACTERISTICS") || IsWord("VERSION")) {
      Next();
      Expression();
    } else {
      bool flag = false;
      for (auto* f : kMemoryFlags) flag = flag || IsWord(f);
      if (!flag) return;
      Next();
    }
  }
}

std::vector<Resource> Parser::Parse() {
  while (Peek().kind != Tok::End) {
    if (IsWord("LANGUAGE")) {
      // Passing the member itself makes this language the default for the statements that follow.
      OptionalStatements(language_);
      continue;
    }
    if (IsWord("STRINGTABLE")) {
      Next();
      StringTable();
      continue;
    }
    Id name = NameOrNumber();
    if (Peek().kind != Tok::Ident && Peek().kind != Tok::Number && Peek().kind != Tok::String)
      Fail("expected a resource type");
    if (IsWord("VERSIONINFO")) {
      Next();
      Version(name);
      continue;
    }
    if (IsWord("DIALOGEX") || IsWord("DIALOG")) {
      bool extended = IsWord("DIALOGEX");
      Next();
      // A copy, so a LANGUAGE inside the dialog does not change the default for later statements.
      std::uint16_t ignored = language_;
      OptionalStatements(ignored);  // memory flags before the rectangle
      out_.push_back(ParseDialog(*this, name, extended));
      continue;
    }
    if (IsWord("MENU")) {
      Next();
      out_.push_back(ParseMenu(*this, name));
      continue;
    }
    // Statements whose compilers are not written yet.
    static const char* const kLater[] = {"MENUEX", "ICON", "CURSOR",
                                         "ACCELERATORS", "TOOLBAR", "FONT", "MESSAGETABLE", "HTML"};
    for (auto* k : kLater)
      if (IsWord(k)) Fail(std::string(k) + " resources are not supported yet");
    Id type;
    if (IsWord("BITMAP")) {
      Next();
      type.number = kRtBitmap;
      FileResource(type, name);
      StripBitmapFileHeader(out_.back());
      continue;
    }
    if (IsWord("RCDATA")) {
      Next();
      type.number = kRtRcData;
    } else {
      // Any other word becomes a named type in upper case, so png is stored as PNG.
      type = NameOrNumber();
    }
    FileResource(type, name);
  }
  // In script order, so the first language a script declares is the first one found.
  for (auto& key : stringOrder_) out_.push_back(BuildStringBlock(key.first, key.second, strings_[key]));
  // A member is not moved implicitly on return. The move gives up out_, so call Parse once per
  // parser.
  return std::move(out_);
}

void Parser::StringTable() {
  std::uint16_t lang = language_;
  OptionalStatements(lang);
  ExpectBegin();
  while (!AtEnd()) {
    long long id = Expression();
    if (id < 0 || id > 0xFFFF) Fail("string id out of range");
    EatComma();
    std::u32string text = StringValue();
    // BuildStringBlock stores the length in 16 bits, so a longer text would lose part of its
    // count.
    if (text.size() > 0xFFFF) Fail("string longer than 65535 characters");
    // Ids are grouped by 16 with blocks counted from 1: id 17 goes to block 2, slot 1. The
    // language is part of the key, so two languages can share an id.
    auto key = std::make_pair(lang, static_cast<std::uint16_t>(id / 16 + 1));
    auto& block = strings_[key];
    // An empty vector means the block was just created by the lookup. Its order is recorded once,
    // and later tables with the same key add to it.
    if (block.empty()) {
      block.resize(16);
      stringOrder_.push_back(key);
    }
    auto& slot = block[static_cast<std::size_t>(id % 16)];
    if (!slot.empty()) Fail("string id " + std::to_string(id) + " defined twice for one language");
    slot = text;
  }
}

void Parser::Version(const Id& name) {
  std::uint16_t lang = language_;
  // ParseVersionInfo may change lang but leaves the name and language of the resource to be set
  // here.
  Resource r = ParseVersionInfo(*this, lang);
  r.name = name;
  r.language = lang;
  out_.push_back(std::move(r));
}

// A BITMAP resource holds the packed DIB: the file's 14-byte header is dropped.
void Parser::StripBitmapFileHeader(Resource& r) {
  constexpr std::size_t kFileHeader = 14, kInfoHeader = 12;  // the smallest DIB header
  // The size is tested first, so the signature bytes and the erased range are known to exist; 26
  // bytes is the least accepted.
  if (r.data.size() < kFileHeader + kInfoHeader || r.data[0] != 'B' || r.data[1] != 'M')
    Fail("bitmap file is not a BMP file");
  r.data.erase(r.data.begin(), r.data.begin() + kFileHeader);
}

void Parser::FileResource(const Id& type, const Id& name) {
  std::uint16_t lang = language_;
  OptionalStatements(lang);
  if (Peek().kind != Tok::String) Fail("expected a file name (inline data is not supported yet)");
  // Kept before StringValue moves the cursor, so file errors point at the file name and not at the
  // next statement.
  const std::string where = Peek().where;
  auto fail = [&](const std::string& what) { throw Error(where + ": " + what); };
  std::u32string file32 = StringValue();
  std::string file;
  for (char32_t c : file32) file += static_cast<char>(c);  // file names are plain ASCII
  // A relative name is looked up from the script's folder; an absolute one replaces that folder.
  std::filesystem::path path = scriptDir_ / file;
  std::error_code ec;
  // Only a plain file: not a folder, nor a device that never ends.
  if (std::filesystem::is_directory(path, ec)) fail("cannot open " + path.string() + ": it is a folder");
  std::ifstream in;
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) fail("cannot open " + path.string());
  Resource r;
  r.type = type;
  r.name = name;
  r.language = lang;
  // An exception while reading is turned into a bad stream, so it gets the same message and place
  // as an ordinary read error.
  try {
    r.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    in.setstate(std::ios::badbit);
  }
  if (in.bad()) fail("cannot read " + path.string());
  out_.push_back(std::move(r));
}

}  // namespace oxrc
